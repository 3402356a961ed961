/*
 * Carries out the interpreter's text calls on the current message window and the shared font
 * settings, and writes a plain transcript of texts and choices. TextStartOutput begins a page or
 * continues the last one, TextEndLine moves the cursor down, and TextShowChoices lays out and
 * presents a list. Without a current window the window work is skipped, though the speaker's name
 * and the log line are still updated.
 */
#include "scene/text_script_calls.h"

#include <cctype>
#include <cstring>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/program_clock.h"
#include "gfx/CAntiFont.h"
#include "gfx/vs_text.h"
#include "platform/cp932.h"
#include "platform/headless/driver.h"
#include "scene/choices.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/message_window.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "scene/text_breaks.h"
#include "scene/text_settings.h"
#include "script/script_context.h"

bool TextHasCurrentWindow() { return CurrentWindow() != nullptr; }

void TextShowCurrentWindow() {
  MessageWindow* w = CurrentWindow();
  if (!w || w->m_nState == kWndShown) return;
  w->m_nState = kWndShown;
  ShowMessageWindow(w, 1);
}

void TextSetSpeakerName(const char* name) {
  SetSpeakerNameText(name);
  MessageWindow* w = CurrentWindow();
  if (!w) return;
  w->m_nLine = 1;
  w->m_nColumn = 0;
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = static_cast<int16_t>(w->m_nCurY + LinePitch(w));
}

// Advances the line count only; the pixel position stays where it was.
void TextCountTextLine() {
  if (MessageWindow* w = CurrentWindow()) {
    w->m_nLine = static_cast<int8_t>(w->m_nLine + 1);
    w->m_nColumn = 0;
  }
}

bool TextLogLineEmpty() { return g_pLogLine[0] == '\0'; }
bool TextContinues() { return g_bTextContinues != 0; }

void TextStartOutput(int charCount) {
  MessageWindow* w = CurrentWindow();
  if (!w) return;
  TranscriptText(g_pTextBuffer);
  BeginTypedText();
  if (w->m_nState == kWndErased) w->m_nState = kWndHidden;
  if (!g_bTextContinues) {
    w->m_nColumn = 0;
    w->m_nLine = 0;
  } else {
    // The page goes on: the window with its text so far (label and frame included), and the
    // cursor after it.
    RedrawMessageText(nullptr, 1);
    w->m_nState = kWndShown;
    g_bTextContinues = 0;
  }
  // The frame's half follows: the text-output effect and auto mode's deadline.
}

void TextEndLine() {
  // The log takes the two-character escape, not a line feed, and takes it even without a window.
  LogLineAppend("\\n", 2);
  MessageWindow* w = CurrentWindow();
  if (!w) return;
  w->m_nColumn = 0;
  w->m_nCurX = w->m_nOriginX;
  if (w->m_nLine >= WindowLines(w)) {
    w->m_nCurY = w->m_nOriginY;
    w->m_nLine = 0;
  } else {
    w->m_nLine = static_cast<int8_t>(w->m_nLine + 1);
    w->m_nCurY = static_cast<int16_t>(w->m_nCurY + LinePitch(w));
  }
}

void TextShowChoices(const char* const* items, int count) {
  MessageWindow* w = CurrentWindow();
  if (!w) return;
  TranscriptChoices(items, count);
  LayoutChoices(w, items, count);
  // Set before the drawing, so that no item is current when the list first appears.
  g_nChoiceCur = -1;
  DrawChoices(w);
  PresentWindowRect(w);
  MoveCursorToChoice();
}

int32_t TextFontHeight() { return g_nFontHeight; }
uint32_t TextColor() { return g_nTextColor; }
uint32_t TextOutlineColor() { return g_nOutlineColor; }

void TextRemakeFont(int32_t height, uint32_t textColor, uint32_t outlineColor) {
  vsReleaseFont(g_pVs4);
  g_nFontHeight = height;
  g_nTextColor = textColor;
  g_nOutlineColor = outlineColor;
  vsSetFont(g_pVs4, g_szFontFace, height);
  // Read after vsSetFont, so that the width belongs to the new font.
  g_nFontWidth = g_AntiFont.m_nAdvance;
}

namespace {


// The visible text: escapes and the label removed, one line.
std::string VisibleText(const char* p, std::string* speaker) {
  // Each round removes a label or an escape, or copies one character. A '[' that does not begin a
  // readable label is copied as text, and of several labels the last one names the speaker.
  std::string out;
  while (*p != '\0') {
    if (*p == '[') {
      char name[260];
      const char* rest = nullptr;
      if (ReadLabelName(p, name, sizeof name, &rest)) {
        if (speaker) *speaker = name;
        p = rest;
        continue;
      }
    }
    if ((*p == '\\' || *p == '@') && std::isalnum(static_cast<unsigned char>(p[1]))) {
      const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
      if (e == 'c') {
        p = SkipVoiceName(p + 2, true);
        continue;
      }
      // A digit escape stays in the output with its mark, both bytes of it, while the letters
      // tested below vanish.
      if (std::isdigit(static_cast<unsigned char>(e))) out.append(p, 2);  // a glyph of its own
      if (std::isdigit(static_cast<unsigned char>(e)) || e == 'n' || e == 'f' || e == 'i' || e == 'p' || e == 's') {
        p += 2;
        continue;
      }
      // For any other letter only the mark is dropped and the letter is copied in the next round,
      // so \q1 comes out as q1.
      ++p;
      continue;
    }
    // Copying whole characters keeps a trail byte of 0x5C from being taken for the start of an
    // escape.
    const int len = MsgCharLen(p);
    out.append(p, len);
    p += len;
  }
  return out;
}

void Line(const std::string& cp932) { plat::headless::Transcript(plat::Cp932ToUtf8(cp932)); }

}  // namespace

void TranscriptText(const char* text) {
  std::string speaker;
  const std::string body = VisibleText(text, &speaker);
  // A text labelled A that reads Hello gives "text A | Hello"; without a label the name is left
  // empty.
  Line("text " + speaker + " | " + body);
}

void TranscriptChoices(const char* const* items, int count) {
  std::string line = "choices";
  // The first item follows a space and later ones a bar, as in "choices Yes | No".
  for (int i = 0; i < count; ++i) line += (i ? " | " : " ") + VisibleText(items[i], nullptr);
  Line(line);
}

void TranscriptChosen(int n) { Line("chosen " + std::to_string(n)); }
