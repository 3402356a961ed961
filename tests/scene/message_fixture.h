#pragma once
// One message window over the test screens, a text buffer to type and the states the typewriter
// reads, all put back afterwards.
#include <cstring>
#include <string>
#include <vector>

#include "app/CKeyManager.h"
#include "app/app_base.h"
#include "platform/headless/driver.h"
#include "scene/backlog.h"
#include "scene/choices.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_tables.h"
#include "scene/text_links.h"
#include "script/named_node.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/scene/text_fixture.h"
#include "tests/support/game_calls_double.h"
#include "tests/support/scr_recorder.h"

namespace zor_test {

class MessageScene : public TextScreens {
 protected:
  void SetUp() override {
    TextScreens::SetUp();
    g_GameCalls = SilentGameCalls();
    InstallScrRecorder();
    MakeSceneTables();
    MakeWindowTable(1);
    g_nCurWindow = 0;
    w_ = CurrentWindow();
    ASSERT_NE(w_, nullptr);
    w_->m_nX = 100;
    w_->m_nY = 400;
    w_->m_nW = 800;
    w_->m_nH = 250;
    w_->m_nOriginX = w_->m_nCurX = 20;
    w_->m_nOriginY = w_->m_nCurY = 10;
    w_->m_nColumns = 20;
    w_->m_nLines = 4;
    w_->m_nState = kWndShown;
    g_nPendState = PND_NONE;
    g_nSkipState = SKIP_NORMAL;
    g_nTextSpeed = 0;  // one character per call: Step moves the clock on
    clock_ = 100000;
    plat::headless::SetClock(clock_);
    g_nScriptMode = 0;
    g_bSkipReadOnly = 0;
    g_nQuoteDepth = 0;
    g_bTextContinues = 0;
    g_szSpeakerName[0] = '\0';
    g_dwLastCharTick = 0;
    LogLineClear();
    ClearEffectQueue();
    voices_.clear();
    s_voices = &voices_;
    g_TextSoundLinks.PlayVoice = [](const char* f, int loop) { s_voices->push_back(std::string(f) + (loop ? " loop" : "")); };
    g_TextSoundLinks.StopVoice = [] { s_voices->push_back("stop"); };
    NamedListFree(g_pBacklog);
    g_nBacklogCount = g_nBacklogPageLines = 0;
    g_pBacklogPage = nullptr;
    // The cursor the scene reads: a key manager that only holds a position.
    savedKeys_ = g_cApp.m_pKeyManager;
    g_cApp.m_pKeyManager = &keys_;
    if (!ScrReg()) NamedListAppend("reg", &g_RootContext.m_Vars, '$', "");
  }
  void TearDown() override {
    g_cApp.m_pKeyManager = savedKeys_;
    ResetTextSoundLinks();
    NamedListFree(g_pBacklog);
    g_pBacklogPage = nullptr;
    g_nCurWindow = -1;
    FreeSceneTables();
    ClearEffectQueue();
    g_nPendState = PND_NONE;
    g_nSkipState = SKIP_NORMAL;
    g_nScriptMode = 0;
    g_RootContext.m_pTextPos = g_RootContext.m_pTextMark = nullptr;
    TextScreens::TearDown();
  }
  // A text statement's text ready for the typewriter.
  void Begin(const char* text) {
    std::strcpy(g_pTextBuffer, text);
    g_RootContext.m_pTextPos = g_RootContext.m_pTextMark = g_pTextBuffer;
    BeginTypedText();
    SetEffect(EFC_TEXT, g_nCurWindow);
    g_nPendState = PND_TEXT;
  }
  // One call of the typewriter, a character's time after the last.
  void Step() {
    clock_ += 100;
    plat::headless::SetClock(clock_);
    TypeMessageText();
  }
  // Calls the typewriter until it waits at a prompt, the text output ends or `limit` calls ran.
  int TypeAll(int limit = 1000) {
    int calls = 0;
    while (calls < limit && HeadEffectCode() == EFC_TEXT && g_nPendState != PND_PPROMPT && g_nPendState != PND_FPROMPT &&
           g_nPendState != PND_NONE) {
      Step();
      ++calls;
    }
    return calls;
  }
  // Whether the cell (column, line) of the window holds ink: the glyph box 1..14 of the cell.
  bool CellInked(int column, int line) const {
    return Vs4Inked(w_->m_nX + w_->m_nOriginX + column * 16 + 4, w_->m_nY + w_->m_nOriginY + line * 16 + 4, 8, 8);
  }

  void PutCursor(int x, int y) { keys_.m_ptCursor = plat::POINT{x, y}; }

  MessageWindow* w_ = nullptr;
  uint32_t clock_ = 0;
  CKeyManager keys_;
  CKeyManager* savedKeys_ = nullptr;
  std::vector<std::string> voices_;
  static inline std::vector<std::string>* s_voices = nullptr;
};

}  // namespace zor_test
