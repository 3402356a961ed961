// The screen base's loop and the common runner over a started program: one input group per pass
// in its order, the cursor in game coordinates, the menu while a screen runs, a close request
// that ends a screen and is asked again, and the runners of the screens not built yet.
#include "app/CWindow.h"
#include "screens/screen_runner.h"
#include "tests/screens/screens_fixture.h"

namespace {

using namespace zor_test;

// A screen that records its handlers and ends after a number of passes (or by a handler).
class ProbeScreen : public IProgMode {
 public:
  const char* Name() const override { return "CProbeMode"; }
  int Run(plat::HWND hWnd, CKeyManager* km, IWinHookList* hooks) {
    if (m_bClosed) return -1;
    HookIn(hWnd, DescOf(g_pVs4), km, hooks);
    return Execute();
  }
  void Init() override {
    m_bLoop = 1;
    m_nResult = 0;
    passes = 0;
    calls.clear();
  }
  void OnFrame() override {
    if (onFrame) onFrame(this);
    if (++passes >= maxPasses) {
      m_nResult = 5;
      m_bLoop = 0;
    }
  }
  void Handled(const char* what, int mask) {
    calls.push_back(what);
    cursors.push_back(m_ptCursor);
    WaitRelease(mask);
  }
  void OnDecide() override { Handled("decide", KM_DECIDE); }
  void OnCancel() override { Handled("cancel", KM_CANCEL); }
  void OnUp() override { Handled("up", KM_UP); }
  void OnDown() override { Handled("down", KM_DOWN); }
  void OnLeft() override { Handled("left", KM_LEFT); }
  void OnRight() override { Handled("right", KM_RIGHT); }
  void OnCtrl() override { Handled("ctrl", KM_CTRL); }

  int passes = 0, maxPasses = 1000000;
  std::vector<std::string> calls;
  std::vector<plat::POINT> cursors;
  std::function<void(ProbeScreen*)> onFrame;
};

class ScreenRunnerTest : public ScreensTest {
 protected:
  int RunProbe(ProbeScreen* s) {
    return RunScreen(zor, s, [&] { return s->Run(g_hWnd, g_cApp.m_pKeyManager, &g_cApp.m_pWindow->Hooks()); });
  }
};

TEST_F(ScreenRunnerTest, OneInputGroupPerPassInItsOrder) {
  Start();
  // Scan codes: Return 0x1C, Space 0x39, Up 0xC8, Left 0xCB, Ctrl 0x1D.
  struct Case {
    const char* how;
    std::vector<int> keys;
    std::vector<std::string> calls;
  } cases[] = {
      {"decide and cancel together act as decide", {0x1C, 0x39}, {"decide"}},
      {"an arrow and Ctrl act as the arrow", {0x1D, 0xCB}, {"left"}},
      {"up before Ctrl", {0xC8, 0x1D}, {"up"}},
      {"Ctrl alone", {0x1D}, {"ctrl"}},
      {"Shift and the letters do not reach a screen", {0x2A, 0x2C, 0x2D}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    ProbeScreen s;
    std::string timeline;
    for (int k : c.keys) timeline += "30 key down " + std::to_string(k) + "\n";
    for (int k : c.keys) timeline += "80 key up " + std::to_string(k) + "\n";
    Timeline(timeline);
    plat::DWORD end = plat::GetTickCount() + 200;
    s.onFrame = [end](ProbeScreen* p) {
      if (static_cast<int32_t>(plat::GetTickCount() - end) >= 0) p->m_bLoop = 0;
    };
    RunProbe(&s);
    EXPECT_EQ(s.calls, c.calls) << "one press acts once";
  }
}

TEST_F(ScreenRunnerTest, TheCursorReachesTheHandlersInGameCoordinates) {
  Start();
  ProbeScreen s;
  Timeline("20 move 321 123\n40 click 321 123\n200 move 1000 700\n220 rclick 1000 700\n");
  s.onFrame = [](ProbeScreen* p) {
    if (p->calls.size() == 2) p->m_bLoop = 0;
  };
  RunProbe(&s);
  ASSERT_EQ(s.calls, (std::vector<std::string>{"decide", "cancel"}));
  EXPECT_EQ(s.cursors[0].x, 321);
  EXPECT_EQ(s.cursors[0].y, 123);
  EXPECT_EQ(s.cursors[1].x, 1000);
  EXPECT_EQ(s.cursors[1].y, 700);
}

TEST_F(ScreenRunnerTest, MenuItem112IsGreyedWhileAScreenRunsAndEnabledAfter) {
  Start();
  ProbeScreen s;
  s.maxPasses = 5;
  int greyedInside = -1;
  s.onFrame = [&](ProbeScreen*) {
    if (greyedInside == -1) greyedInside = Greyed(112) && zor->m_bModalRunning == 1;
  };
  int hooks = g_cApp.m_pWindow->Hooks().Count();
  EXPECT_EQ(RunProbe(&s), 5);
  EXPECT_EQ(greyedInside, 1);
  EXPECT_FALSE(Greyed(112));
  EXPECT_EQ(zor->m_bModalRunning, 0);
  EXPECT_EQ(g_cApp.m_pWindow->Hooks().Count(), hooks) << "unhooked";
}

TEST_F(ScreenRunnerTest, ACloseRequestEndsTheScreenAndIsAskedAgain) {
  Start();
  ProbeScreen s;
  // The first close is declined: the screen never sees it and goes on.
  plat::headless::QueueAnswers({plat::IDCANCEL});
  Timeline("50 close\n");
  s.onFrame = [](ProbeScreen* p) {
    // Once the player has confirmed, the request reaches the screen.
    if (p->passes == 150) p->OnMessage(p->m_hWnd, plat::WM_CLOSE, 0, 0);
  };
  EXPECT_EQ(RunProbe(&s), -1);
  EXPECT_EQ(s.passes, 151) << "the declined request left the screen running";
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_EQ(s.m_bClosed, 1);
  EXPECT_FALSE(Greyed(112));
  // The runner posted the request again: the game's next pass asks the question once more.
  plat::headless::QueueAnswers({plat::IDCANCEL});
  for (int i = 0; i < 5; ++i) zor->PumpFrame();
  boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "終了してもよろしいですか？");
  // A closed screen does not run again.
  s.onFrame = nullptr;
  EXPECT_EQ(RunProbe(&s), -1);
  EXPECT_EQ(s.passes, 151);
}

TEST_F(ScreenRunnerTest, PaintShowsNothingForAScreenThatCannotRun) {
  Start();
  ProbeScreen s;
  s.HookIn(g_hWnd, DescOf(g_pVs4), g_cApp.m_pKeyManager, nullptr);
  for (int i = 0; i < 5; ++i) zor->PumpFrame();
  plat::headless::TakePresentLog();
  s.m_nResult = -1;
  s.PaintAll();
  EXPECT_TRUE(plat::headless::TakePresentLog().empty());
  s.m_nResult = 0;
  s.PaintAll();
  for (int i = 0; i < 2; ++i) zor->PumpFrame();
  EXPECT_EQ(plat::headless::Presented().pixels[200 * 1280 + 300] & 0xFFFFFF, ScenePixel(300, 200));
}

TEST_F(ScreenRunnerTest, ScreensEndingAtOnceGoThroughTheCommonRunner) {
  Start();
  ScrGameCalls* game = ScrGetCalls().game;  // the interpreter's `float` screens
  struct Case {
    const char* what;
    std::function<int()> run;
    int result;
  } cases[] = {
      {"music", [&] { game->RunBGMMode(); return 0; }, 0},
      {"endings", [&] { game->RunEndMode(); return 0; }, 0},
      {"settings", [&] { return ScreenCalls()->RunConfigMode(zor); }, 0},
      // Without its pictures the status screen ends at once with -1, which its runner reports.
      {"status", [&] { return ScreenCalls()->RunStigmaMode(zor, 2); }, 1},
      // The save and load screen without its pictures cannot run.
      {"save", [&] { return ScreenCalls()->RunSaveMenu(zor); }, 0},
      {"load", [&] { return ScreenCalls()->RunLoadMenu(zor); }, 0},
      {"movie", [&] { ScreenCalls()->RunMovieMode(zor, "op.wmv", 0, 0); return 0; }, 0},
  };
  zor->m_bSaveEnabled = zor->m_bLoadEnabled = 1;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Greyed beforehand: only the common runner's end enables the items again.
    plat::EnableMenuItem(g_hMenu, 112, plat::MF_BYCOMMAND | plat::MF_GRAYED);
    plat::EnableMenuItem(g_hMenu, 113, plat::MF_BYCOMMAND | plat::MF_GRAYED);
    EXPECT_EQ(c.run(), c.result);
    EXPECT_FALSE(Greyed(112));
    EXPECT_EQ(Greyed(113), std::string(c.what) != "movie");
    EXPECT_EQ(zor->m_bModalRunning, 0);
    plat::EnableMenuItem(g_hMenu, 113, plat::MF_BYCOMMAND | plat::MF_ENABLED);
  }
  // Saving and loading not allowed: nothing runs.
  zor->m_bSaveEnabled = zor->m_bLoadEnabled = 0;
  plat::EnableMenuItem(g_hMenu, 112, plat::MF_BYCOMMAND | plat::MF_GRAYED);
  EXPECT_EQ(ScreenCalls()->RunSaveMenu(zor), 0);
  EXPECT_EQ(ScreenCalls()->RunLoadMenu(zor), 0);
  EXPECT_EQ(ScreenCalls()->QuickLoad(zor), 0);
  EXPECT_TRUE(Greyed(112));
}

}  // namespace
