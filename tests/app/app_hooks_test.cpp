/*
 * Drives the application object, the game object and the key manager on the headless platform with
 * window messages, held keys and timed releases, then checks the screen mode, cursor, wheel value
 * and recorded game calls. The fixtures build on AppTest, which resets the process-wide state
 * before a test. Where a call waits for a key or button to come up, the timeline with its release
 * is loaded beforehand, because the release arrives while that call is waiting.
 */
#include "app/CKeyManager.h"
#include "app/cursor_game_pos.h"
#include "app/display_mode.h"
#include "app/key_masks.h"
#include "platform/input.h"
#include "platform/window.h"
#include "script/script_context.h"
#include "tests/app/app_fixture.h"
#include "tests/app/input_fixture.h"

namespace {

using namespace plat;
using zor_test::AppTest;

class AppHooksTest : public AppTest {
 protected:
  // Called by the tests that need a window, not by SetUp. The log is cleared last, so that calls
  // made during start-up do not count in a test's expectations.
  void Start() {
    static int instance;
    ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
    zor = g_cApp.m_pZor;
    km = g_cApp.m_pKeyManager;
    rec.log.clear();
  }
  CZorBase* zor = nullptr;
  CKeyManager* km = nullptr;
};

TEST_F(AppHooksTest, EraseOnceCaptionIconAndScreenSaver) {
  Start();
  HWND h = g_hWnd;
  // Start-up may already have erased the window once, so the flag is set back: the first erase
  // then passes on with 0, the later ones are taken with 1.
  g_bErasedOnce = 0;
  EXPECT_EQ(g_cApp.OnMessage(h, WM_ERASEBKGND, 0, 0), 0);
  EXPECT_EQ(g_cApp.OnMessage(h, WM_ERASEBKGND, 0, 0), 1);
  EXPECT_EQ(g_cApp.OnMessage(h, WM_ERASEBKGND, 0, 0), 1);
  // A result of 1 means the message is consumed: clicks on the system menu icon and the screen
  // saver stop here, while the caption and minimising pass with 0.
  EXPECT_EQ(g_cApp.OnMessage(h, WM_NCLBUTTONDOWN, HTSYSMENU, 0), 1);
  EXPECT_EQ(g_cApp.OnMessage(h, WM_NCLBUTTONDBLCLK, HTSYSMENU, 0), 1);
  EXPECT_EQ(g_cApp.OnMessage(h, WM_NCLBUTTONDOWN, HTCAPTION, 0), 0);
  EXPECT_EQ(g_cApp.OnMessage(h, WM_SYSCOMMAND, SC_SCREENSAVE, 0), 1);
  EXPECT_EQ(g_cApp.OnMessage(h, WM_SYSCOMMAND, SC_MINIMIZE, 0), 0);
}

// Works on the state field alone, without a started program: 1 becomes 2 on losing activation and
// 2 becomes 1 on gaining it, while 0, 3 and 4 stay as they are.
TEST_F(AppHooksTest, ActivationMovesTheStateOnlyWhileRunning) {
  struct Case {
    int from;
    WPARAM wParam;
    int to;
  } cases[] = {
      {1, WA_INACTIVE, 2}, {0, WA_INACTIVE, 0}, {3, WA_INACTIVE, 3}, {4, WA_INACTIVE, 4},
      {2, WA_ACTIVE, 1},   {0, WA_ACTIVE, 0},   {3, WA_ACTIVE, 3},   {2, WA_CLICKACTIVE, 1},
      {0, WA_CLICKACTIVE, 0}, {4, WA_CLICKACTIVE, 4},
  };
  for (const Case& c : cases) {
    g_cApp.m_nState = c.from;
    g_cApp.OnActivate(nullptr, c.wParam);
    EXPECT_EQ(g_cApp.m_nState, c.to) << c.from << " " << c.wParam;
  }
}

TEST_F(AppHooksTest, TheHookOrderIsApplicationGameKeyManager) {
  Start();
  // The wheel reaches the key manager only after the application object and the game object
  // passed it on; a close request stops at the game object.
  headless::QueueAnswers({2});
  // The high word 0x78 is 120, one wheel notch forward; the key manager keeps the whole wParam,
  // not a notch count.
  SendMessage(g_hWnd, WM_MOUSEWHEEL, 0x780000, 0);
  EXPECT_EQ(km->m_nWheel, 0x780000u);
  EXPECT_EQ(SendMessage(g_hWnd, WM_CLOSE, 0, 0), 1);
  EXPECT_TRUE(IsWindow(g_hWnd));
}

TEST_F(AppHooksTest, TheClickThatActivatedTheWindowIsNotSeenByTheGame) {
  Start();
  // Scan code 28 is Return, released after 60 ms; the call has to last that long, then leave
  // neither a decide press nor a game call.
  ASSERT_TRUE(headless::LoadTimeline("60 key up 28\n"));
  input::SetKey(DIK_RETURN, true);
  DWORD t0 = GetTickCount();
  zor->SwallowActivationClick(WA_CLICKACTIVE);
  EXPECT_GE(GetTickCount() - t0, 60u);
  EXPECT_EQ(km->IsPressed(KM_DECIDE), 0);
  EXPECT_TRUE(rec.log.empty());
}

TEST_F(AppHooksTest, InputActsOnTheFirstGroupOnceItIsReleased) {
  Start();
  // Keys held together show which group wins. Z with pend 16 opens the save menu, but with left
  // Shift and Ctrl also held the same state gives no call; Return with Space advances and leaves
  // the windows untoggled.
  struct Case {
    std::vector<int> keys;
    int scriptMode;
    uint32_t pend;
    std::vector<std::string> expect;
  } cases[] = {
      {{DIK_RETURN, DIK_SPACE}, 1, 0, {"OnMessagePress", "OnMessageAdvance 1"}},
      {{DIK_RETURN}, 0, 0, {}},
      {{DIK_RETURN}, 3, 0, {}},
      {{DIK_SPACE, DIK_UP}, 1, 0, {"ToggleMessageWindows"}},
      {{DIK_DOWN}, 1, 0, {"OnKeyCommand 8"}},
      {{DIK_LSHIFT, DIK_Z, DIK_LCONTROL}, 1, 16, {}},
      {{DIK_LEFT, DIK_C}, 1, 16, {}},
      {{DIK_PRIOR}, 1, 0, {"OnKeyCommand 256"}},
      {{DIK_END}, 1, 0, {"OnKeyCommand 2048"}},
      {{DIK_Z}, 1, 0, {}},
      {{DIK_Z}, 1, 16, {"RunSaveMenu"}},
      {{DIK_X}, 1, 32, {"RunLoadMenu", "MoveCursorToChoice"}},
      {{DIK_V}, 1, 8, {"ToggleSkipMode"}},
  };
  for (const Case& c : cases) {
    rec.log.clear();
    g_nScriptMode = c.scriptMode;
    rec.pendState = c.pend;
    std::string timeline;
    for (int k : c.keys) {
      input::SetKey(k, true);
      timeline += "40 key up " + std::to_string(k) + "\n";
    }
    ASSERT_TRUE(headless::LoadTimeline(timeline));
    zor->ProcessInput();
    // Let the timeline release whatever the input step did not wait for.
    for (int i = 0; i < 60; ++i) zor->PumpFrame();
    EXPECT_EQ(rec.log, c.expect) << c.keys[0];
  }
}

TEST_F(AppHooksTest, CtrlSkipsWhileHeldAndCEndsInAWheelMessage) {
  Start();
  rec.skipState = 4;  // what the scene's Ctrl command sets
  input::SetKey(DIK_LCONTROL, true);
  ASSERT_TRUE(headless::LoadTimeline("50 key up 29\n"));
  zor->ProcessInput();
  EXPECT_EQ(rec.log, (std::vector<std::string>{"OnKeyCommand 128", "SetSkipState 1"}));
  rec.pendState = 8;
  // Cleared first, so that the 0x10000 below can come only from the C key, scan code 46.
  km->m_nWheel = 0;
  input::SetKey(DIK_C, true);
  ASSERT_TRUE(headless::LoadTimeline("30 key up 46\n"));
  zor->ProcessInput();
  for (int i = 0; i < 3; ++i) zor->PumpFrame();
  EXPECT_EQ(km->m_nWheel, 0x10000u);
}

}  // namespace

namespace {

using zor_test::AppTest;

class CursorGamePosTest : public AppTest {};

TEST_F(CursorGamePosTest, WindowModeKeepsCoordinatesAndTheGlideStartsOnlyWhenOn) {
  static int instance;
  ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
  CKeyManager* km = g_cApp.m_pKeyManager;
  SetCursorGamePosXY(&g_cApp, 300, 200);
  EXPECT_EQ(km->m_ptCursor.x, 300);
  EXPECT_EQ(km->m_ptCursor.y, 200);
  plat::POINT now;
  GetCursorGamePosNow(&g_cApp, &now);
  EXPECT_EQ(now.x, 300);
  EXPECT_EQ(now.y, 200);
  int x = 0, y = 0;
  GetCursorGamePosXY(&g_cApp, &x, &y);
  EXPECT_EQ(x, 300);
  plat::POINT target{640, 360};
  km->m_cMouse.m_bEnabled = 0;
  GlideCursorToGamePos(&g_cApp, &target);
  EXPECT_EQ(km->m_cMouse.m_nGlideState, 0);
  km->m_cMouse.m_bEnabled = 1;
  GlideCursorToGamePos(&g_cApp, &target);
  EXPECT_EQ(km->m_cMouse.m_nGlideState, 1);
  EXPECT_EQ(km->m_cMouse.m_ptTarget.x, 640);
  EXPECT_EQ(km->m_cMouse.m_ptCurrent.x, 300);
  // The glide thread reaches the target; the main thread carries the warps out as it pumps.
  for (int i = 0; i < 400 && km->m_cMouse.m_nGlideState; ++i) g_cApp.PumpFrame();
  // The glide state can reach 0 with the last warp still waiting for the main thread, so one more
  // frame is pumped before the position is read.
  g_cApp.PumpFrame();
  GetCursorGamePosNow(&g_cApp, &now);
  EXPECT_EQ(now.x, 640);
  EXPECT_EQ(now.y, 360);
}

}  // namespace

namespace {

using namespace plat;

class FullScreenHooksTest : public zor_test::AppTest {
 protected:
  // The desktop size must be set after SetUp has reset the platform and before AppStartup, which
  // settles the screen mode; the last check confirms full screen as the starting point.
  void Start() {
    headless::SetDesktop(1280, 1024);  // window mode becomes scaled full screen at start
    static int instance;
    ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
    ASSERT_EQ(g_nScreenMode, 1);
  }
};

TEST_F(FullScreenHooksTest, LeavingTheProgramMinimisesInWindowModeAndComingBackRestores) {
  Start();
  HWND h = g_hWnd;
  // Mode 1 is kept in m_nSavedScreenMode while the window is minimised in mode 0, so the restore
  // below has a mode to return to.
  g_cApp.OnActivateApp(h, 0);
  EXPECT_EQ(g_nScreenMode, 0);
  EXPECT_EQ(g_cApp.m_bMinimizedFromFull, 1);
  EXPECT_EQ(g_cApp.m_nSavedScreenMode, 1);
  EXPECT_TRUE(IsIconic(h));
  // Restoring the minimised window returns to the remembered mode.
  EXPECT_EQ(g_cApp.OnSysCommand(h, SC_RESTORE), 0);
  EXPECT_EQ(g_nScreenMode, 1);
  EXPECT_EQ(g_cApp.m_bMinimizedFromFull, 0);
  // With the version box open, deactivation keeps full screen.
  g_cApp.m_bNoAutoMinimize = 1;
  g_cApp.OnActivateApp(h, 0);
  EXPECT_EQ(g_nScreenMode, 1);
  EXPECT_EQ(g_cApp.m_bMinimizedFromFull, 0);
}

TEST_F(FullScreenHooksTest, AltShowsTheMenuBarInFullScreen) {
  Start();
  EXPECT_EQ(g_bMenuBarShown, 0);
  EXPECT_EQ(GetMenu(g_hWnd), nullptr);
  g_cApp.OnMessage(g_hWnd, WM_SYSKEYUP, VK_MENU, 0);
  EXPECT_EQ(g_bMenuBarShown, 1);
  EXPECT_EQ(GetMenu(g_hWnd), g_hMenu);
}

TEST_F(FullScreenHooksTest, EscReturnsToWindowMode) {
  Start();
  g_cApp.m_pZor->OnMessage(g_hWnd, WM_KEYUP, VK_ESCAPE, 0);
  EXPECT_EQ(g_nScreenMode, 0);
  EXPECT_EQ(g_bInKeyUp, 0);
  // Esc in window mode changes nothing: no style change (which would sleep 500 ms), no move.
  RECT before, after;
  GetWindowRect(g_hWnd, &before);
  // Moved by 7 and 5, so a handler that placed the window again would show in the final position.
  MoveWindow(g_hWnd, before.left + 7, before.top + 5, before.right - before.left, before.bottom - before.top, 0);
  DWORD t0 = GetTickCount();
  LONG style = GetWindowLong(g_hWnd, GWL_STYLE);
  g_cApp.m_pZor->OnMessage(g_hWnd, WM_KEYUP, VK_ESCAPE, 0);
  EXPECT_EQ(g_nScreenMode, 0);
  // Exact equality, so even a short sleep in the handler would fail the test.
  EXPECT_EQ(GetTickCount(), t0);
  EXPECT_EQ(GetWindowLong(g_hWnd, GWL_STYLE), style);
  GetWindowRect(g_hWnd, &after);
  EXPECT_EQ(after.left, before.left + 7);
  EXPECT_EQ(after.top, before.top + 5);
}

TEST_F(FullScreenHooksTest, TheClickThatClosedAMenuDoesNotReachTheGame) {
  Start();
  // The button goes down now and up 50 ms later; the menu-loop end pumps until it is up.
  ASSERT_TRUE(headless::LoadTimeline("0 click 640 360\n"));
  g_cApp.PumpFrame();
  ASSERT_EQ(g_cApp.m_pKeyManager->IsPressed(KM_DECIDE), 1);
  DWORD t0 = GetTickCount();
  EXPECT_EQ(g_cApp.OnMessage(g_hWnd, WM_EXITMENULOOP, 0, 0), 0);
  // The bound is 40 rather than 50, because the earlier frame may already have used part of the
  // button's 50 ms.
  EXPECT_GE(GetTickCount() - t0, 40u);
  EXPECT_EQ(g_cApp.m_pKeyManager->IsPressed(KM_DECIDE), 0);
}

}  // namespace
