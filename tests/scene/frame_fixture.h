#pragma once
// A started program with the real scene runtime installed: the start-up done, the main loop's
// passes run one at a time on the virtual clock. Each pass is what the loop does: one pump, the
// input step, the tick.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/system_init.h"
#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_install.h"
#include "scene/scene_links.h"
#include "scene/scene_sound.h"
#include "scene/scene_tables.h"
#include "script/command_table.h"
#include "script/scene_calls.h"
#include "script/scr_exec.h"
#include "script/script_context.h"
#include "tests/app/app_fixture.h"
#include "tests/scene/effect_fixture.h"
#include "tests/support/script_writer.h"

namespace zor_test {

// The state after a pass.
struct PassState {
  uint32_t pend;
  int32_t line;  // statement number of the root context
  int gate;      // g_bFrameStepReady
  uint32_t now;
};

class FrameTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ResetFrameWords();
    InstallSceneCalls();
  }
  void TearDown() override {
    AppTest::TearDown();
    ScrCalls calls = ScrGetCalls();
    calls.scene = &ScrGetRecorder();
    ScrSetCalls(calls);
    ResetSceneLinks();
    SetSceneSound(nullptr);
    for (int id = 0; id < kCommandCount; ++id)
      if (g_apfnCommandHandlers[id] && IsSceneWord(g_apszCommandNames[id])) g_apfnCommandHandlers[id] = nullptr;
    ResetFrameWords();
    // The root's cached read-already node went with the lists the teardown freed.
    ScrRestartContexts();
    g_RootContext.m_pReadNode = nullptr;
  }
  static bool IsSceneWord(const char* w) {
    for (const char* s : {"ef", "efex", "bout", "bin", "wout", "win", "ud"})
      if (std::string_view(w) == s) return true;
    return false;
  }
  // The script START (its first statement after the label is never run) and the start-up.
  void Start(std::initializer_list<std::u8string_view> lines) {
    std::vector<std::u8string> v;
    for (std::u8string_view l : lines) v.emplace_back(l);
    Start(v);
  }
  void Start(const std::vector<std::u8string>& lines) {
    std::vector<std::u8string> all = {u8"::START", u8"skipped"};
    for (const std::u8string& l : lines) all.push_back(l);
    all.emplace_back(u8"::END");
    ASSERT_TRUE(WriteScriptTxt(dir.path(), "START", ScriptText(all)));
    static int instance;
    ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
    zor = g_cApp.m_pZor;
    km = zor->m_pKeyManager;
    plat::headless::TakeBoxes();
  }
  // A message window 0, current and shown, with a text origin.
  MessageWindow* OneWindow() {
    MakeWindowTable(1);
    MessageWindow* w = WindowAt(0);
    w->m_nX = 100;
    w->m_nY = 500;
    w->m_nW = 1080;
    w->m_nH = 200;
    w->m_nOriginX = 20;
    w->m_nOriginY = 16;
    w->m_nState = kWndShown;
    g_nCurWindow = 0;
    return w;
  }
  PassState Pass() {
    zor->PumpFrame();
    zor->ProcessInput();
    zor->Tick();
    return State();
  }
  static PassState State() { return {g_nPendState, g_RootContext.m_nLine, g_bFrameStepReady, ZorClock()}; }
  std::vector<PassState> Passes(int n) {
    std::vector<PassState> out;
    for (int i = 0; i < n; ++i) out.push_back(Pass());
    return out;
  }
  // Passes until the pending state is `pend` (at most `limit`); the passes run.
  int PassUntilPend(uint32_t pend, int limit = 20000) {
    for (int i = 1; i <= limit; ++i)
      if (Pass().pend == pend) return i;
    ADD_FAILURE() << "pending state " << pend << " never reached; it is " << g_nPendState;
    return -1;
  }
  std::vector<std::string> BoxTexts() {
    std::vector<std::string> out;
    for (const auto& b : plat::headless::TakeBoxes()) out.push_back(b.text);
    return out;
  }

  CZorBase* zor = nullptr;
  CKeyManager* km = nullptr;
};

}  // namespace zor_test
