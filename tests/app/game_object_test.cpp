/*
 * Runs the real start-up, frame pump, message handling and teardown on the headless platform, with
 * the subsystems replaced by the recorder. A test first prepares the desktop, faults or loaded
 * settings, then starts the program, feeds it messages or queued answers, and checks return
 * values, globals, boxes and logged calls. Preparation has to come before AppStartup, because
 * settings are read and surfaces made during it. Answers and keys must likewise be queued before
 * the call that opens a box or dialog.
 */
#include <filesystem>
#include <fstream>

#include "app/CKeyManager.h"
#include "app/official_page.h"
#include "gfx/VirtualScreen.h"
#include "script/scene_calls.h"
#include "script/script_lists.h"
#include "platform/fault.h"
#include "platform/clock.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/window.h"
#include "tests/app/app_fixture.h"
#include "tests/support/scr_recorder.h"

namespace {

using namespace plat;
using zor_test::AppTest;

// The game object belongs to g_cApp, so zor is usable only between Start and the shutdown that
// sets g_cApp.m_pZor to null.
class GameObjectTest : public AppTest {
 protected:
  // A started program (start-up done, the main loop not entered).
  void Start() {
    // Only the address matters, as the instance handle; static storage keeps it valid after Start
    // returns.
    static int instance;
    // A failed assertion here leaves Start but not the calling test, which then goes on with zor
    // null.
    ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
    zor = g_cApp.m_pZor;
    // Start-up leaves its own boxes and log entries; dropping them lets counts in the tests cover
    // only what follows.
    headless::TakeBoxes();
    rec.log.clear();
  }
  CZorBase* zor = nullptr;
};

TEST_F(GameObjectTest, PacingSleeps1MsThen0AfterASlowPassAnd30WhileInactive) {
  Start();
  // Stamping the last frame with the current time makes the previous pass look instant, the case
  // that sleeps 1 ms.
  zor->m_dwLastFrame = ZorClock();
  DWORD t0 = GetTickCount();
  EXPECT_EQ(zor->PumpFrame(), 1);
  EXPECT_EQ(GetTickCount() - t0, 1u);
  // The previous pass took more than 33 ms: a yield only.
  zor->m_dwLastFrame = ZorClock() - 34;
  t0 = GetTickCount();
  zor->PumpFrame();
  EXPECT_EQ(GetTickCount() - t0, 0u);
  // Exactly 33 ms still counts as fast enough, so the limit itself sleeps 1 ms and 34 is the first
  // value that only yields.
  zor->m_dwLastFrame = ZorClock() - 33;
  t0 = GetTickCount();
  zor->PumpFrame();
  EXPECT_EQ(GetTickCount() - t0, 1u);
  headless::Focus(false);
  ASSERT_EQ(GetActiveWindow(), nullptr);
  t0 = GetTickCount();
  zor->PumpFrame();
  EXPECT_EQ(GetTickCount() - t0, 30u);
  // The application object's pump paces the same way and ends only once the window is gone.
  t0 = GetTickCount();
  // The window is still inactive at this point, hence 30 ms again.
  EXPECT_EQ(g_cApp.PumpFrame(), 1);
  EXPECT_EQ(GetTickCount() - t0, 30u);
  headless::Focus(true);
  // The application's pump measures from its own time stamp, not from the game object's
  // m_dwLastFrame.
  g_cApp.m_dwLastPump = ZorClock();
  t0 = GetTickCount();
  g_cApp.PumpFrame();
  EXPECT_EQ(GetTickCount() - t0, 1u);
}

TEST_F(GameObjectTest, ADeclinedCloseKeepsTheGameAndALaterCloseAsksAgain) {
  Start();
  HWND h = g_hWnd;
  // The recorder's default answer of -1 leads to the plain box, which takes one queued answer per
  // request.
  headless::QueueAnswers({2 /* IDCANCEL */, 2});
  EXPECT_EQ(zor->ConfirmClose(h), 1);
  // The flag has to be down again after a declined close; left at 1, it would make the next
  // request vanish without a question.
  EXPECT_EQ(g_bInConfirmClose, 0);
  EXPECT_EQ(zor->ConfirmClose(h), 1);
  EXPECT_EQ(headless::TakeBoxes().size(), 2u) << "every close request asks again";
  EXPECT_TRUE(IsWindow(h));
  EXPECT_EQ(g_cApp.m_nState, 1);
  // While a question is open another close request is swallowed without a box.
  g_bInConfirmClose = 1;
  EXPECT_EQ(zor->ConfirmClose(h), 1);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  g_bInConfirmClose = 0;
  // The yes/no box's answers: no (or refused) swallows, yes closes; no plain box then.
  rec.msgModeAnswer = 2;
  EXPECT_EQ(zor->ConfirmClose(h), 1);
  rec.msgModeAnswer = 1;
  // 1 means the close was swallowed, 0 that it went ahead. The window is already destroyed when
  // the call returns.
  EXPECT_EQ(zor->ConfirmClose(h), 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  EXPECT_FALSE(IsWindow(h));
  EXPECT_EQ(g_cApp.m_nState, 4);  // closing (3), then destroyed
  EXPECT_EQ(zor->m_nRunState, 1);
}

TEST_F(GameObjectTest, QuitFromTheMenuAsksTheSameQuestion) {
  Start();
  headless::QueueAnswers({2});
  headless::MenuCommand(113);
  // The menu command is handled by the pump. Five passes give it ample room, and the single box
  // afterwards shows that later passes do not ask again.
  for (int i = 0; i < 5; ++i) zor->PumpFrame();
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_TRUE(IsWindow(g_hWnd));
  // The yes/no screen is tried first, and its -1 answer brings up the plain box.
  EXPECT_EQ(rec.Count("RunMsgMode 1"), 1);
}

TEST_F(GameObjectTest, AVirtualScreenThatCannotBeMadeEndsTheStartUp) {
  // Switching the fault on inside the load hook lets earlier allocations succeed, so the failure
  // hits the virtual screen and not some earlier step.
  rec.onLoadSystemData = [] { SetFault(Fault::kAllocation, true); };
  static int instance;
  EXPECT_EQ(AppStartup(&instance, 0, nullptr), 0);
  SetFault(Fault::kAllocation, false);
  auto boxes = headless::TakeBoxes();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes[0].caption, "vsライブラリエラー");
  EXPECT_EQ(boxes[0].text, "VirtualScreen生成エラー");
  // Nothing is drawn: the scene records and the secondary surface were never made, yet the
  // teardown ran (and wrote the marks and settings) exactly once.
  EXPECT_EQ(rec.IndexOf("MakeSceneRecords"), -1);
  EXPECT_EQ(rec.Count("SaveSystemData"), 1);
  EXPECT_EQ(rec.Count("DeleteChannelLocks"), 1);
  EXPECT_EQ(g_pVs1, nullptr);
  // A failed start-up leaves the game object in place; it goes away only in AppShutdown, so Term
  // can still be called on it here.
  ASSERT_NE(g_cApp.m_pZor, nullptr);
  EXPECT_EQ(g_cApp.m_pZor->m_pSecondaryDIB, nullptr);
  g_cApp.m_pZor->Term();  // again: nothing is released twice
  EXPECT_EQ(rec.Count("SaveSystemData"), 1);
  EXPECT_EQ(rec.Count("DeleteChannelLocks"), 1);
  AppShutdown();
  EXPECT_EQ(g_cApp.m_pZor, nullptr);
}

TEST_F(GameObjectTest, ASecondarySurfaceThatCannotBeMadeEndsTheStartUpThroughTerm) {
  // This fault names one kind of object, so it can be set before start-up without tripping earlier
  // steps.
  SetObjectFault(AppObject::kSecondarySurface, true);
  static int instance;
  EXPECT_EQ(AppStartup(&instance, 0, nullptr), 0);
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ZOR");
  EXPECT_EQ(boxes[0].text, "各モードのセカンダリサーフェース生成に失敗しました");
  // The teardown ran once, before the start of the game made any picture.
  EXPECT_EQ(rec.Count("SaveSystemData"), 1);
  EXPECT_EQ(rec.IndexOf("LoadNameWindow"), -1);
  EXPECT_EQ(rec.IndexOf("InitWeather"), -1);
  EXPECT_EQ(g_pVs4, nullptr);
  ASSERT_NE(g_cApp.m_pZor, nullptr);
  EXPECT_EQ(g_cApp.m_pZor->m_pSecondaryDIB, nullptr);
  AppShutdown();
  EXPECT_EQ(g_cApp.m_pZor, nullptr);
  EXPECT_EQ(rec.Count("SaveSystemData"), 1);
}

TEST_F(GameObjectTest, TermAndTheDestructorReleaseOnce) {
  Start();
  ASSERT_NE(zor->m_pSecondaryDIB, nullptr);
  zor->Term();
  EXPECT_EQ(zor->m_pSecondaryDIB, nullptr);
  zor->Term();
  // Read after the second Term, so a repeated release would show as 2.
  EXPECT_EQ(rec.Count("SaveReadAlready"), 1);
  EXPECT_EQ(rec.Count("FreeSceneTables"), 1);
  EXPECT_EQ(g_pVs4, nullptr);
  AppShutdown();  // the destructor finds everything released
}

TEST_F(GameObjectTest, StoredScreenModeOutsideTheRangeCountsAsWindowMode) {
  // -1 and 3 lie just outside the valid modes 0 to 2, and 7 lies well beyond them.
  for (int stored : {-1, 3, 7}) {
    Restart();
    rec.onLoadSystemData = [stored] { g_nScreenMode = stored; };
    Start();
    EXPECT_EQ(g_nScreenMode, 0) << stored;
    EXPECT_EQ(g_bMenuBarShown, 1);
    Stop();
  }
  Restart();
  rec.onLoadSystemData = [] { g_nScreenMode = 2; };
  Start();
  EXPECT_EQ(g_nScreenMode, 2);
  EXPECT_EQ(g_bMenuBarShown, 0) << "full screen starts without the menu bar";
}

// At a width of exactly 1280 the mode becomes 1; at 1366 it stays 0, so a wider desktop keeps the
// window.
TEST_F(GameObjectTest, ADesktopExactly1280WideStartsInScaledFullScreen) {
  headless::SetDesktop(1280, 1024);
  Start();
  EXPECT_EQ(g_nScreenMode, 1);
  EXPECT_EQ(g_bMenuBarShown, 0);
  Stop();
  Restart();
  headless::SetDesktop(1366, 768);
  Start();
  EXPECT_EQ(g_nScreenMode, 0);
}

TEST_F(GameObjectTest, A256ColourDesktopEndsAfterItsBoxWithoutLoadingAnything) {
  // The third argument is the colour depth: 8 bits give 256 colours, below the 65536 the box asks
  // for.
  headless::SetDesktop(1920, 1080, 8);
  static int instance;
  EXPECT_EQ(AppStartup(&instance, 0, nullptr), 0);
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "中止");
  EXPECT_EQ(boxes[0].text, "65536色以上のカラーモードでお楽しみ下さい。");
  EXPECT_EQ(boxes[0].type, MB_OK);
  EXPECT_EQ(rec.IndexOf("LoadSystemData"), -1);
  EXPECT_EQ(rec.IndexOf("InitSound"), -1);
  EXPECT_EQ(g_pVs4, nullptr);
  // No settings were loaded on this path, so none may be written back either.
  EXPECT_EQ(rec.IndexOf("SaveSystemData"), -1);
}

TEST_F(GameObjectTest, SaveFolderAFileOfThatNameCountsAndAFailureIsReported) {
  Start();
  EXPECT_EQ(EnsureSaveFolder(zor, "bmp"), 1);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "save/bmp"));
  // The temporary stream closes at the end of the statement, so the file exists before the folder
  // is asked for.
  std::ofstream(dir / "save/file") << "x";
  EXPECT_EQ(EnsureSaveFolder(zor, "file"), 1);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  // The parent folder "no" does not exist and is not created along the way, so this request fails.
  EXPECT_EQ(EnsureSaveFolder(zor, "no\\such"), 0);
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ZOR");
  EXPECT_EQ(boxes[0].text, std::string("指定のフォルダ ") + zor->m_cExePath.GetDirectory() + "save\\no\\such が作成できません。");
}

TEST_F(GameObjectTest, MaximiseEntersScaledFullScreenAndIsNeverLeftToTheDefault) {
  Start();
  for (WPARAM cmd : {SC_MAXIMIZE, SC_MAXIMIZE2}) {
    g_nScreenMode = 0;
    // 1 tells the caller that the command was handled and must not reach the default window
    // procedure. The second call repeats it with mode 1 already set, where the answer must stay
    // the same.
    EXPECT_EQ(zor->OnSysCommand(g_hWnd, cmd), 1);
    EXPECT_EQ(g_nScreenMode, 1);
    EXPECT_EQ(zor->OnSysCommand(g_hWnd, cmd), 1);
    EXPECT_EQ(g_nScreenMode, 1);
  }
  g_nScreenMode = 2;
  EXPECT_EQ(zor->OnSysCommand(g_hWnd, SC_MAXIMIZE), 1);
  EXPECT_EQ(g_nScreenMode, 1);
  // Minimising is not taken over: 0 leaves it to the default handling.
  EXPECT_EQ(zor->OnSysCommand(g_hWnd, SC_MINIMIZE), 0);
}

TEST_F(GameObjectTest, MenuCommandsAndTheSoundNotification) {
  Start();
  // Queued first because the dialog runs modally inside the OnMessage call below and would
  // otherwise wait for a key.
  headless::KeyDown(DIK_RETURN);  // closes the version box
  zor->OnMessage(g_hWnd, WM_COMMAND, 111, 0);
  auto dialogs = headless::TakeDialogs();
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].id, 151);
  EXPECT_EQ(g_cApp.m_bNoAutoMinimize, 0);
  zor->OnMessage(g_hWnd, WM_COMMAND, 112, 0);
  zor->OnMessage(g_hWnd, WM_COMMAND, 33001, 0);
  EXPECT_EQ(headless::ShellRequests(), std::vector<std::string>{g_szOfficialPageUrl});
  zor->OnMessage(g_hWnd, WM_USER + 1, 3, 0);
  // Comparing the whole log also proves that the version box and the page request call no
  // subsystem. 112 gives the first entry, and the sound message passes on its channel 3.
  EXPECT_EQ(rec.log, (std::vector<std::string>{"ReturnToTitle", "OnSoundEnd 3"}));
  rec.log.clear();
  // Only the member is set by hand; the command turns it to 0 and must bring the global along.
  zor->m_bNudePatch = 1;
  zor->OnMessage(g_hWnd, WM_COMMAND, 33003, 0);
  EXPECT_EQ(zor->m_bNudePatch, 0);
  EXPECT_EQ(g_bNudePatch, 0);
  // Drops what the first toggle logged, so the SaveGlobalVars found below comes from the second
  // one.
  ScrGetRecorder().TakeLog();
  zor->OnMessage(g_hWnd, WM_COMMAND, 33003, 0);
  EXPECT_EQ(g_bNudePatch, 1);
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "Mode01")), 1);
  EXPECT_TRUE(ScrGetRecorder().Logged("SaveGlobalVars"));  // global.dat is asked for
  // A command that arrives while one is handled is ignored.
  rec.log.clear();
  // Raising the flag by hand imitates a command still in progress. It is lowered again at the end
  // so that later commands are not ignored.
  g_bInMenuCommand = 1;
  zor->OnMessage(g_hWnd, WM_COMMAND, 112, 0);
  zor->OnMessage(g_hWnd, WM_COMMAND, 111, 0);
  EXPECT_TRUE(rec.log.empty());
  EXPECT_TRUE(headless::TakeDialogs().empty());
  g_bInMenuCommand = 0;
}

TEST_F(GameObjectTest, PaintCopiesThePictureUnlessAScreenRunsModally) {
  Start();
  auto* vs4 = reinterpret_cast<uint32_t*>(g_pVs4Bits);
  // Reads pixel x 7, y 5 of the presented picture, or 0 if nothing was presented. The mask drops
  // the top byte, so 0xFF123456 in the buffer compares as 0x123456.
  auto shown = [] {
    Picture pic = headless::Presented();
    return pic.pixels.empty() ? 0u : pic.pixels[static_cast<size_t>(5) * pic.width + 7] & 0xFFFFFF;
  };
  // The buffer has 1280 pixels to a row, so this is element 5 * 1280 + 7 = 6407, the same pixel
  // that shown() reads.
  vs4[5 * 1280 + 7] = 0xFF123456;
  EXPECT_EQ(zor->OnMessage(g_hWnd, WM_PAINT, 0, 0), 0);
  EXPECT_EQ(shown(), 0x123456u);
  zor->m_bModalRunning = 1;  // the running screen's hook paints instead
  vs4[5 * 1280 + 7] = 0xFF654321;
  EXPECT_EQ(zor->OnMessage(g_hWnd, WM_PAINT, 0, 0), 0);
  // Still the old colour: the message was answered with 0 but copied nothing.
  EXPECT_EQ(shown(), 0x123456u);
  zor->m_bModalRunning = 0;
}

TEST_F(GameObjectTest, TheContentFlagIsMirroredFromTheSetting) {
  rec.onLoadSystemData = [] { g_bNudePatch = 1; };
  Start();
  EXPECT_EQ(zor->m_bNudePatch, 1);
  // The scripts read %Mode01 from the first statement on.
  ASSERT_NE(NamedListFind(g_pGlobalVars, "Mode01"), nullptr);
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "Mode01")), 1);
  Stop();
  Restart();
  // A stored 5 counts as off, not as true, and the script variable must agree with the member.
  rec.onLoadSystemData = [] { g_bNudePatch = 5; };
  Start();
  EXPECT_EQ(zor->m_bNudePatch, 0);
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "Mode01")), 0);
}

TEST_F(GameObjectTest, TheGlideSettingReachesTheKeyManager) {
  rec.onLoadSystemData = [] { g_bAutoCursor = 1; };
  Start();
  EXPECT_EQ(g_cApp.m_pKeyManager->m_cMouse.m_bEnabled, 1);
}

}  // namespace

namespace {

class ScriptCallsTest : public zor_test::AppTest {};

TEST_F(ScriptCallsTest, TheInterpreterReachesTheGameObjectWhileItExists) {
  static int instance;
  ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
  CZorBase* zor = g_cApp.m_pZor;
  // This pointer is good only while the game object exists; after Stop the registered pointer is
  // null and the saved one must not be used.
  ScrGameCalls* game = ScrGetCalls().game;
  game->SetSaveEnabled(1);
  game->SetLoadEnabled(1);
  game->SetReadAlreadyMark(0);
  EXPECT_EQ(zor->m_bSaveEnabled, 1);
  EXPECT_EQ(game->SaveEnabled(), 1);
  EXPECT_EQ(zor->m_bLoadEnabled, 1);
  EXPECT_EQ(zor->m_bReadAlreadyMark, 0);
  game->SetCaption("Halvenmoor - test");
  char caption[256];
  game->GetCaption(caption, sizeof caption);
  EXPECT_STREQ(caption, "Halvenmoor - test");
  // 2 is cancel, so the window survives and the calls after it still have a running game.
  plat::headless::QueueAnswers({2});
  game->PostClose();
  // PostClose only queues the request; the question appears when the pump handles it.
  zor->PumpFrame();
  EXPECT_EQ(plat::headless::TakeBoxes().size(), 1u) << "the quit request asks the question";
  game->RunStigmaMode(2);
  EXPECT_EQ(rec.log.back(), "RunStigmaMode 2");
  Stop();
  EXPECT_EQ(ScrGetCalls().game, nullptr) << "no game calls are left once the game object is gone";
}

}  // namespace
