#pragma once
// The message text: the typewriter that puts a text statement into the current window character
// by character, the laying out of a whole string at once, the speaker label and the redraw of
// the page, with the state they share.
#include <cstddef>
#include <cstdint>

#include "scene/frame_state.h"  // g_nQuoteDepth

class CDrawRect;
struct MessageWindow;

constexpr size_t kSpeakerNameSize = 64;
constexpr size_t kLogLineSize = 0x20000;  // the page shown so far; appends are cut to fit

extern char g_szSpeakerName[kSpeakerNameSize];
extern uint32_t g_dwLastCharTick;  // the clock when the last character was typed
extern int32_t g_bTextContinues;   // 1 after \i: the next text statement continues the page
extern char* const g_pLogLine;     // the page shown so far, escapes kept (kLogLineSize bytes)

// The log line gets n bytes of p (at most 65,535 per piece, cut to what fits, terminated).
void LogLineAppend(const char* p, size_t n);
void LogLineClear();
// The speaker label: a cut, terminated copy.
void SetSpeakerNameText(const char* name);

// Line pitch and character pitch of a window.
int LinePitch(const MessageWindow* w);
int CharPitch(const MessageWindow* w);

// The window's cursor to the start of the next line (the \n rule; at the end of the page back to
// the top line).
void MessageNewLine(MessageWindow* w);
// Back to the text origin, column and line 0.
void MessageHomeCursor(MessageWindow* w);
// After a character: column + 1, the cursor one pitch on, and the break rules against next.
void MessageAdvance(MessageWindow* w, const char* next);
// Columns and lines of the page, bounded by what the window's signed counters hold.
int WindowColumns(const MessageWindow* w);
int WindowLines(const MessageWindow* w);
// The layout of DrawMessageString; with draw false only the cursor moves. True when any
// character was laid out.
bool LayoutMessageString(const char* text, MessageWindow* w, bool draw);
// Past the name of a voice escape: single-byte characters up to a lead byte, "\", "@" or the end
// (with stopAtBreaks also CR, LF and "[").
const char* SkipVoiceName(const char* p, bool stopAtBreaks);
// The name of a label "[name]": cut to whole characters within size; null when the "]" is
// missing. *rest gets the text after "]".
const char* ReadLabelName(const char* text, char* name, size_t size, const char** rest);

// One step of the typewriter, called by the frame tick while the text-output effect heads the
// queue.
void TypeMessageText();
// A new text statement is about to be typed (the typewriter forgets that the last one ended).
void BeginTypedText();

void DrawCharAtCursor(MessageWindow* w, const char* ch);
// A whole string at once from the window's cursor: no timing, no log line, no prompts.
void DrawMessageString(const char* text, MessageWindow* w);
// The speaker label: on the name plate (plate 1) or inline in 【】 on the first line (plate 0).
void DrawNameLabel(const char* name, MessageWindow* w, CDrawRect* collector, int fromTop, int plate);
// The current window drawn again with its page (text, or the log line when null).
void RedrawMessageText(const char* text, int present);

// The voice-escape message (caption "デバッグ") when the script has no "cv" variable.
extern const char* const kNoCvCommand;
