// The typewriter: one step per frame pass puts the next character (or the rest of the page while
// skipping) of g_pTextBuffer into the current window, with the escapes, the speaker label, the
// line breaks, the log line and the prompts.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "app/CDrawRect.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "app/system_init.h"
#include "base/globals.h"
#include "base/program_clock.h"
#include "gfx/present_hooks.h"
#include "platform/cp932.h"
#include "platform/msgbox.h"
#include "scene/message_text.h"
#include "scene/message_window.h"
#include "scene/scene_seams.h"
#include "scene/scene_frame.h"
#include "scene/scene_tables.h"
#include "scene/text_breaks.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/text_links.h"
#include "scene/text_settings.h"
#include "script/named_node.h"
#include "script/read_already.h"
#include "script/script_context.h"
#include "script/script_lists.h"

namespace {

// Set when the text's end was reached, so that further calls before the next text statement
// neither log the text twice nor show a second prompt.
bool s_textEnded = false;

constexpr size_t kVoiceNameMax = 16;

bool Skipping() { return g_nSkipState == 4 || g_nSkipState == 8; }

int32_t ReadAlreadyMark() {
  const NamedNode* node = g_RootContext.m_pReadNode;
  if (!node) {
    char key[kReadKeySize];
    FormReadAlreadyKey(key);
    node = NamedListFind(g_pReadAlready, key);
  }
  return node ? NodeInt(node) : 0;
}

bool TextUnread() { return ReadAlreadyMark() <= g_RootContext.m_nLine; }

void AddWindowRect(CDrawRect* dirty, const MessageWindow* w) {
  const int ww = w->m_Frame.m_pPixels ? w->m_Frame.m_nWidth : w->m_nW;
  const int wh = w->m_Frame.m_pPixels ? w->m_Frame.m_nHeight : w->m_nH;
  dirty->Add(w->m_nX, w->m_nY, w->m_nX, w->m_nY, ww, wh);
}

// The log line gets the text from the log mark up to p.
void LogUpTo(const char* p) {
  char*& mark = g_RootContext.m_pTextMark;
  if (!mark || mark < g_pTextBuffer || mark > p) mark = g_pTextBuffer;
  LogLineAppend(mark, static_cast<size_t>(p - mark));
}

// A prompt icon at the cursor, or at the start of the next line when the line is full.
void PlacePrompt(GrpImage* icon, const MessageWindow* w) {
  if (w->m_nColumn >= WindowColumns(w)) {
    icon->m_nX = w->m_nOriginX;
    icon->m_nY = static_cast<int16_t>(w->m_nCurY + LinePitch(w));
  } else {
    icon->m_nX = w->m_nCurX;
    icon->m_nY = w->m_nCurY;
  }
}

void EnableSaveAndLoad() {
  CZorBase* zor = g_cApp.m_pZor;
  if (zor && g_nScriptMode == 0) {
    zor->m_bSaveEnabled = 1;
    zor->m_bLoadEnabled = 1;
  }
}

enum class Step { kGoOn, kEnd };

Step EndOfText(MessageWindow* w, const char* p, CDrawRect* dirty) {
  if (p == g_pTextBuffer || s_textEnded) {
    // Nothing (more) to type: an empty text lets the script go on at once, in every skip state.
    if (p == g_pTextBuffer && !s_textEnded) {
      PopEffect();
      if (g_nPendState != PND_BACKLOG) g_nPendState = PND_NONE;
    }
    s_textEnded = true;
    g_bFrameStepReady = 0;
    return Step::kEnd;
  }
  s_textEnded = true;
  LogUpTo(p);
  LogLineAppend("\\n", 2);
  g_RootContext.m_pTextMark = g_pTextBuffer;
  MarkReadAlready();
  PlacePrompt(&w->m_LinePrompt.m_Image, w);
  MessageNewLine(w);
  if (!Skipping() && g_nTextSpeed < 4) {
    g_dwPromptAnimStart = 0;
    g_nPendState = PND_PPROMPT;
    g_nSkipState = 1;
    AddWindowRect(dirty, w);
    g_bFrameStepReady = 0;
    return Step::kGoOn;  // the loop ends at the prompt
  }
  g_nPendState = PND_NONE;
  g_bFrameStepReady = 0;
  return Step::kEnd;
}

Step VoiceEscape(const char* p) {
  const char* name = p + 2;
  const char* end = SkipVoiceName(name, false);
  g_RootContext.m_pTextPos = const_cast<char*>(end);
  const NamedNode* cv = NamedListFind(&g_RootContext.m_Vars, "cv");
  if (!cv) {
    // Past the escape first: the message is shown once, not on every pass.
    plat::MessageBox(g_hWnd, kNoCvCommand, "デバッグ", plat::MB_OK);
    return Step::kEnd;
  }
  const size_t n = std::min<size_t>(static_cast<size_t>(end - name), kVoiceNameMax);
  char voice[kVoiceNameMax + 1];
  std::memcpy(voice, name, n);
  voice[n] = '\0';
  char file[300];
  std::snprintf(file, sizeof file, "%s%s", NodeStr(cv), voice);
  if ((g_nSkipState == 1 || g_nSkipState == 2) && g_nTextSpeed < 4) g_TextSoundLinks.PlayVoice(file, 1);
  return Step::kGoOn;
}

Step PageEnd(MessageWindow* w, const char* after, CDrawRect* dirty) {
  PopEffect();
  if (!Skipping()) {
    PromptIcon& fp = w->m_PagePrompt;
    if (fp.m_nPlacement == -1) PlacePrompt(&fp.m_Image, w);
    g_dwPromptAnimStart = 0;
    g_nPendState = PND_FPROMPT;
    EnableSaveAndLoad();
    LogUpTo(after);
    g_RootContext.m_pTextMark = g_pTextBuffer;
    MarkReadAlready();
    AddWindowRect(dirty, w);
  } else {
    SetEffect(EFC_PAGE_END, g_nCurWindow);
  }
  g_bFrameStepReady = 0;
  return Step::kEnd;
}

Step Escape(MessageWindow* w, const char* p, CDrawRect* dirty) {
  char*& pos = g_RootContext.m_pTextPos;
  const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
  if (std::isdigit(static_cast<unsigned char>(e))) {
    DrawCharAtCursor(w, p);
    dirty->Add(w->m_nX + w->m_nCurX, w->m_nY + w->m_nCurY, w->m_nX + w->m_nCurX, w->m_nY + w->m_nCurY, CharPitch(w),
               LinePitch(w));
    pos += 2;
    MessageAdvance(w, pos);
    return Step::kGoOn;
  }
  switch (e) {
    case 'c':
      return VoiceEscape(p);
    case 'n':
      MessageNewLine(w);
      pos += 2;
      return Step::kGoOn;
    case 'p':
      pos += 2;
      if (g_nSkipState == 0 || g_nSkipState == 1) {
        PlacePrompt(&w->m_LinePrompt.m_Image, w);
        g_dwPromptAnimStart = 0;
        g_nPendState = PND_PPROMPT;
        AddWindowRect(dirty, w);
      }
      LogUpTo(pos);
      g_RootContext.m_pTextMark = pos;
      g_bFrameStepReady = 0;
      return Step::kGoOn;
    case 'f':
      pos += 2;
      return PageEnd(w, pos, dirty);
    case 'i':
      pos += 2;
      LogUpTo(pos);
      g_RootContext.m_pTextMark = g_pTextBuffer;
      MarkReadAlready();
      g_bTextContinues = 1;
      g_nPendState = PND_NONE;
      PopEffect();
      g_bFrameStepReady = 0;
      return Step::kEnd;
    default:
      pos += 1;  // not an escape: typing goes on from the letter
      return Step::kGoOn;
  }
}

void Label(MessageWindow* w, const char* p, CDrawRect* dirty) {
  DrawNameLabel(g_szSpeakerName, w, dirty, 1, w->m_Frame.m_pPixels ? 1 : 0);
  // Past the matching "]", character by character and never past the terminator.
  const char* q = p + 1;
  while (*q != '\0' && *q != ']') q += MsgCharLen(q);
  if (*q == ']') ++q;
  g_RootContext.m_pTextPos = const_cast<char*>(q);
  w->m_nColumn = 0;
  w->m_nLine = static_cast<int8_t>(w->m_nLine + 1);  // the label's line is used (-1 + 1 on a plate)
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = static_cast<int16_t>(w->m_nCurY + LinePitch(w));
}

void Character(MessageWindow* w, const char* p, CDrawRect* dirty) {
  DrawCharAtCursor(w, p);
  const uint16_t code = MsgCharCode(p);
  if (code == 0x8175 || code == 0x8177 || code == 0x8169) {
    ++g_nQuoteDepth;
  } else if (code == 0x8176 || code == 0x8178 || code == 0x816A) {
    if (--g_nQuoteDepth < 1) g_szSpeakerName[0] = '\0';
  }
  dirty->Add(w->m_nX + w->m_nCurX, w->m_nY + w->m_nCurY, w->m_nX + w->m_nCurX, w->m_nY + w->m_nCurY, CharPitch(w),
             LinePitch(w));
  g_RootContext.m_pTextPos += MsgCharLen(p);
  MessageAdvance(w, g_RootContext.m_pTextPos);
}

}  // namespace

void BeginTypedText() { s_textEnded = false; }

void TypeMessageText() {
  if (HeadEffectCode() != EFC_TEXT) return;
  MessageWindow* w = CurrentWindow();
  if (!w) return;
  CZorBase* zor = g_cApp.m_pZor;
  const bool hidden = zor && zor->m_bWindowsHidden;
  if (w->m_nState == kWndHidden || hidden) {
    // The window comes back before its text goes on.
    w->m_nState = kWndShown;
    ShowMessageWindow(w, 1);
  }
  if (g_nSkipState == 1) {
    const uint32_t now = ZorClock();
    const int speed = g_nTextSpeed < 0 ? 0 : g_nTextSpeed;
    static constexpr uint32_t kMsPerChar[3] = {90, 45, 16};
    if (speed <= 2 && now - g_dwLastCharTick < kMsPerChar[speed]) return;
    if (speed == 3) g_nSkipState = 2;
    g_dwLastCharTick = now;
  }
  CUBitBlt dirty;
  AddWindowRect(&dirty, w);
  if (g_nScriptMode == 1 && w->m_Frame.m_pPixels)
    dirty.Add(w->m_nX + kNamePlateX, w->m_nY + kNamePlateY, w->m_nX + kNamePlateX, w->m_nY + kNamePlateY, kNamePlateW,
              kNamePlateH);
  char*& pos = g_RootContext.m_pTextPos;
  if (!pos || pos < g_pTextBuffer || pos >= g_pTextBuffer + kTextBufferSize) pos = g_pTextBuffer;
  while (g_nPendState != PND_PPROMPT) {
    const char* p = pos;
    Step step;
    if (*p == '\0') {
      step = EndOfText(w, p, &dirty);
    } else {
      s_textEnded = false;
      if (*p == '[') {
        Label(w, p, &dirty);
        step = Step::kGoOn;
      } else if ((*p == '\\' || *p == '@') && std::isalnum(static_cast<unsigned char>(p[1]))) {
        step = Escape(w, p, &dirty);
      } else {
        Character(w, p, &dirty);
        step = Step::kGoOn;
      }
    }
    if (step == Step::kEnd) return;
    if (g_nSkipState == 2 || Skipping()) {
      if (g_bSkipReadOnly == 1 && TextUnread() && Skipping()) {
        if (g_nSkipState == 8) ToggleSkipMode();
        else g_nSkipState = 1;
        return;
      }
      continue;
    }
    return;
  }
}
