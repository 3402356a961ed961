#pragma once
// The message-text half of what the interpreter asks of the scene (script/scene_calls.h): the
// current window, the speaker name, text output, the end of a text line, the choice list, the
// backlog and the message font. The scene's ScrSceneCalls answers with these.
#include <cstdint>

bool TextHasCurrentWindow();
void TextShowCurrentWindow();
void TextSetSpeakerName(const char* name);
void TextCountTextLine();
bool TextLogLineEmpty();
bool TextContinues();
void TextStartOutput(int charCount);
void TextEndLine();
void TextShowChoices(const char* const* items, int count);
int32_t TextFontHeight();
uint32_t TextColor();
uint32_t TextOutlineColor();
void TextRemakeFont(int32_t height, uint32_t textColor, uint32_t outlineColor);

// The story's lines of the headless transcript: "text <speaker> | <text>" with the escapes
// removed, "choices <item> | <item> ...", "chosen <n>".
void TranscriptText(const char* text);
void TranscriptChoices(const char* const* items, int count);
void TranscriptChosen(int n);
