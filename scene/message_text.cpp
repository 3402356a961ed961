// The message text's shared state, its layout rules and the drawing of whole strings, the
// speaker label and the page.
#include "scene/message_text.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/CDrawRect.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "platform/cp932.h"
#include "scene/choices.h"
#include "scene/glyph_output.h"
#include "scene/message_window.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "scene/text_breaks.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/text_settings.h"

namespace {

// Text gathered for the log, always kept terminated. RedrawMessageText falls back on it when it
// gets no text of its own.
char s_logLine[kLogLineSize];

// Columns and lines as the signed counters of the window can hold them.
constexpr int kCounterMax = 126;

}  // namespace

char g_szSpeakerName[kSpeakerNameSize] = {};
uint32_t g_dwLastCharTick = 0;
int32_t g_bTextContinues = 0;
char* const g_pLogLine = s_logLine;
const char* const kNoCvCommand = "cvコマンドが未使用です。";

// Takes n bytes from p, which needs no terminator. What does not fit is dropped: with 10 bytes of
// room left, an append of 25 copies the first 10. One byte is held back for the terminator, so the
// subtraction cannot go below zero.
void LogLineAppend(const char* p, size_t n) {
  n = std::min<size_t>(n, 65535);
  const size_t have = std::strlen(s_logLine);
  n = std::min(n, kLogLineSize - 1 - have);
  std::memcpy(s_logLine + have, p, n);
  s_logLine[have + n] = '\0';
}

void LogLineClear() { s_logLine[0] = '\0'; }
void ClearLogLine() { LogLineClear(); }
void ClearSpeakerName() { g_szSpeakerName[0] = '\0'; }

// A null name clears the label just as an empty one does.
void SetSpeakerNameText(const char* name) {
  size_t n = 0;
  // Cut at a character boundary.
  while (name && name[n] != '\0') {
    const int len = MsgCharLen(name + n);
    if (n + len > kSpeakerNameSize - 1) break;
    n += len;
  }
  if (n) std::memcpy(g_szSpeakerName, name, n);
  g_szSpeakerName[n] = '\0';
}

int LinePitch(const MessageWindow* w) { return w->m_nLineGap + g_nFontHeight; }
int CharPitch(const MessageWindow* w) { return w->m_nCharGap + g_nFontWidth; }

// The limit keeps counter and limit comparable: m_nColumn is stored in eight signed bits, so a
// window claiming 200 columns would never see its counter reach them.
int WindowColumns(const MessageWindow* w) { return std::min<int>(w->m_nColumns, kCounterMax); }
int WindowLines(const MessageWindow* w) { return std::min<int>(w->m_nLines, kCounterMax); }

void MessageNewLine(MessageWindow* w) {
  w->m_nCurX = w->m_nOriginX;
  w->m_nColumn = 0;
  w->m_nLine = static_cast<int8_t>(w->m_nLine + 1);
  w->m_nCurY = static_cast<int16_t>(w->m_nCurY + LinePitch(w));
  if (w->m_nLine >= WindowLines(w)) {
    w->m_nCurY = w->m_nOriginY;
    w->m_nLine = 0;
  }
}

void MessageHomeCursor(MessageWindow* w) {
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = w->m_nOriginY;
  w->m_nColumn = 0;
  w->m_nLine = 0;
}

// Call it after a character is placed, with next pointing to the text that follows, because the
// break rules look ahead. The column stops at 127, the largest value its type holds.
void MessageAdvance(MessageWindow* w, const char* next) {
  w->m_nColumn = static_cast<int8_t>(std::min(w->m_nColumn + 1, kCounterMax + 1));
  w->m_nCurX = static_cast<int16_t>(w->m_nCurX + CharPitch(w));
  if (BreaksBeforeNext(next, w->m_nColumn, WindowColumns(w))) MessageNewLine(w);
}

void DrawCharAtCursor(MessageWindow* w, const char* ch) {
  if (w) DrawCharOutlined(ch, w->m_nX + w->m_nCurX, w->m_nY + w->m_nCurY);
}

// Stops at the first two-byte character, escape sign or end of string, so a voice name has to be
// single-byte text. With stopAtBreaks, line ends and an opening bracket end it too.
const char* SkipVoiceName(const char* p, bool stopAtBreaks) {
  while (*p != '\0' && !plat::IsLeadByte(static_cast<unsigned char>(*p)) && *p != '\\' && *p != '@' &&
         !(stopAtBreaks && (*p == '\r' || *p == '\n' || *p == '[')))
    ++p;
  return p;
}

// Walks a string with the layout of the typewriter; draw 0 only moves the cursor. Returns true
// when any character was laid out.
bool LayoutMessageString(const char* text, MessageWindow* w, bool draw) {
  bool wrote = false;
  const char* p = text;
  while (*p != '\0') {
    if ((*p == '\\' || *p == '@') && p[1] != '\0') {
      // Escape letters work in either case. n breaks the line, c skips a voice name, and f, i and
      // p are passed over without moving the cursor.
      const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
      if (e == 'n') {
        MessageNewLine(w);
        p += 2;
        continue;
      }
      if (e == 'c') {
        p = SkipVoiceName(p + 2, true);
        continue;
      }
      if (e == 'f' || e == 'i' || e == 'p') {
        p += 2;
        continue;
      }
      // An escaped digit takes two bytes of text but only one cell; the drawing receives the
      // pointer to the escape sign and not to the digit.
      if (std::isdigit(static_cast<unsigned char>(e))) {
        if (draw) DrawCharAtCursor(w, p);
        wrote = true;
        p += 2;
        MessageAdvance(w, p);
        continue;
      }
      if (std::isalpha(static_cast<unsigned char>(e))) {
        ++p;  // not an escape: the letter is text
        continue;
      }
    }
    // Ordinary text, and also an escape sign that ends the string or stands before something other
    // than a letter or digit.
    const int len = MsgCharLen(p);
    if (draw) DrawCharAtCursor(w, p);
    wrote = true;
    p += len;
    MessageAdvance(w, p);
  }
  return wrote;
}

void DrawMessageString(const char* text, MessageWindow* w) {
  if (text && w) LayoutMessageString(text, w, true);
}

// Draws the speaker's name in one of two forms: centred on the name plate when plate is 1,
// otherwise as the first text of the window between 【 and 】. A window hidden by the player is
// shown again first.
void DrawNameLabel(const char* name, MessageWindow* w, CDrawRect* collector, int fromTop, int plate) {
  if (!w || !name) return;
  w->m_nColumn = 0;
  w->m_nLine = 0;
  w->m_nCurX = w->m_nOriginX;
  // Without fromTop the label stays at the current height, although the line counter starts again
  // at 0.
  if (fromTop == 1) w->m_nCurY = w->m_nOriginY;
  if (w->m_nState == kWndHidden) {
    w->m_nState = kWndShown;
    ShowMessageWindow(w, 1);
  }
  if (plate == 1) {
    CZorBase* zor = g_cApp.m_pZor;
    PictureHolder* nameWnd = zor ? zor->m_pNameWindow : nullptr;
    const bool loaded = nameWnd && nameWnd->m_pPicture;
    const int plateW = loaded ? nameWnd->Width() : kNamePlateW;
    const int plateH = loaded ? nameWnd->Height() : kNamePlateH;
    int x = w->m_nX + kNamePlateX + CharPitch(w);
    // Centres the text on the plate, outline included: with a plate height of 40, a font height of
    // 24 and an outline of 2, the offset is 64 + 20 - 13 = 71.
    const int y = w->m_nY + 64 + plateH / 2 - (g_nFontHeight + OutlineWidth()) / 2;
    for (const char* p = name; *p != '\0'; p += MsgCharLen(p)) {
      DrawCharOutlined(p, x, y);
      x += CharPitch(w);
    }
    // The plate name uses no text line, so the cursor is set one line above. The MessageNewLine
    // that RedrawMessageText makes after the label then lands on the first line, not the second.
    w->m_nCurY = static_cast<int16_t>(w->m_nCurY - LinePitch(w));
    w->m_nLine = static_cast<int8_t>(w->m_nLine - 1);
    if (collector) collector->Add(w->m_nX + kNamePlateX, w->m_nY + kNamePlateY, w->m_nX + kNamePlateX,
                                  w->m_nY + kNamePlateY, plateW, plateH);
    return;
  }
  DrawMessageString("【", w);
  for (const char* p = name; *p != '\0';) {
    DrawCharAtCursor(w, p);
    p += MsgCharLen(p);
    MessageAdvance(w, p);
  }
  DrawMessageString("】", w);
  if (collector) {
    const int x = w->m_nX + w->m_nOriginX, y = w->m_nY + w->m_nOriginY;
    collector->Add(x, y, x, y, WindowColumns(w) * CharPitch(w), g_nFontHeight + w->m_nCharGap);
  }
}

// Expects text to start with the opening bracket, which is skipped unchecked. Returns null and
// leaves rest alone when the closing bracket is missing, though name may already have been filled.
const char* ReadLabelName(const char* text, char* name, size_t size, const char** rest) {
  size_t n = 0;
  const char* p = text + 1;
  while (*p != '\0' && *p != ']') {
    // Steps by whole characters, since the second byte of a two-byte character can have the value
    // of ']' and would end the name too early. Characters that do not fit are left out, but the
    // search for the bracket goes on.
    const int len = MsgCharLen(p);
    if (n + len < size) {
      std::memcpy(name + n, p, len);
      n += len;
    }
    p += len;
  }
  name[n] = '\0';
  if (*p != ']') return nullptr;
  *rest = p + 1;
  return name;
}

// Rebuilds the window's page from its text: cursor home, window, optional label, text, then
// choices. A null text means the current log line.
void RedrawMessageText(const char* text, int present) {
  MessageWindow* w = CurrentWindow();
  if (!w) return;
  MessageHomeCursor(w);
  ShowMessageWindow(w, present);
  const char* t = text ? text : g_pLogLine;
  char name[260];
  const char* rest = nullptr;
  if (t[0] == '[' && ReadLabelName(t, name, sizeof name, &rest)) {
    DrawNameLabel(name, w, nullptr, 1, w->m_Frame.m_pPixels ? 1 : 0);
    MessageNewLine(w);
    t = rest;
  }
  DrawMessageString(t, w);
  // Closes a line that is exactly full, so what follows does not start beyond the last column.
  if (w->m_nColumn >= WindowColumns(w)) MessageNewLine(w);
  // The choices also belong on the page while the backlog is open over a choice list; the saved
  // wait tells that case apart.
  if (g_nPendState == PND_SLCT || (g_nPendState == PND_BACKLOG && g_nBacklogSavedPend == PND_SLCT))
    DrawChoices(w);
  if (present == 1) PresentWindowRect(w);
}
