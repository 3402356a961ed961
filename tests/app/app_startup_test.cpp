/*
 * Runs the application's start-up, main loop and shutdown on the headless platform and checks the
 * globals, message boxes and logged steps they leave. AppStartup returns 1 when the game is ready
 * and 0 otherwise, and AppShutdown must cope with both results. The tests steer a run beforehand,
 * with injected faults, a held instance lock or a scripted close, since the calls do not hand
 * control back midway. What they check lives in g_cApp and other globals, so a test that starts up
 * repeatedly calls Restart before every round.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "app/CKeyManager.h"
#include "app/blend_tables.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "platform/fault.h"
#include "platform/ime.h"
#include "platform/window.h"
#include "tests/app/app_fixture.h"

namespace {

using namespace plat;
using zor_test::AppTest;

TEST_F(AppTest, AHeadlessRunAsksTheQuitQuestionAndTearsDownInOrder) {
  static int instance;
  // An ASSERT, because the checks below read through pointers that only a successful start-up
  // fills.
  ASSERT_EQ(AppStartup(&instance, 0, nullptr), 1);
  EXPECT_EQ(g_cApp.m_nState, 1);
  ASSERT_TRUE(IsWindow(g_hWnd));
  EXPECT_TRUE(IsWindowVisible(g_hWnd));
  EXPECT_EQ(GetActiveWindow(), g_hWnd);
  EXPECT_FALSE(IsImeEnabled(g_hWnd));  // the IME is off for the game window
  // Window mode: the menu bar is attached, the key manager's area is the picture.
  EXPECT_EQ(g_bMenuBarShown, 1);
  EXPECT_EQ(g_cApp.m_pKeyManager->m_nAreaW, 1280);
  EXPECT_EQ(g_cApp.m_pKeyManager->m_nAreaH, 720);
  RECT client;
  GetClientRect(g_hWnd, &client);
  EXPECT_EQ(client.right - client.left, 1280);
  EXPECT_TRUE(std::filesystem::is_directory(dir / "save"));
  // The installation paths: the setup.ini beside the program, a full installation in its folder.
  CZorBase* zor = g_cApp.m_pZor;
  EXPECT_EQ(std::string(zor->m_szSetupIni), std::string(zor->m_cExePath.GetDirectory()) + "setup.ini");
  EXPECT_EQ(zor->m_nInstallType, 1);
  EXPECT_EQ(std::string(zor->m_szCvPath), std::string(zor->m_cExePath.GetDirectory()) + "\\CV.QVA");
  // The interpreter's start: built-in variables and constants exist before the first statement.
  for (const char* name : {"reg", "dbg", "bgm"}) EXPECT_NE(NamedListFind(&g_RootContext.m_Vars, name), nullptr) << name;
  ASSERT_NE(NamedListFind(g_pConstants, "ALL"), nullptr);
  EXPECT_EQ(NodeInt(NamedListFind(g_pConstants, "ALL")), -1);
  EXPECT_EQ(NodeInt(NamedListFind(g_pConstants, "LEFT")), 65520);
  EXPECT_STREQ(g_szScriptFile, "START");
  EXPECT_STREQ(g_szLabel, "START");
  EXPECT_EQ(g_nScriptMode, 0);
  // The root context's text mark and text position start at the text buffer.
  EXPECT_EQ(g_RootContext.m_pTextMark, g_pTextBuffer);
  EXPECT_EQ(g_RootContext.m_pTextPos, g_pTextBuffer);
  EXPECT_NE(g_ppAlphaTable, nullptr);
  // Both archive globals point into the game object, so they are usable only as long as m_pZor
  // exists; after the shutdown g_pGrpArc must be null again.
  EXPECT_EQ(g_pGrpArc, &g_cApp.m_pZor->m_cArcGrp);
  EXPECT_EQ(g_pSeArc, &g_cApp.m_pZor->m_cArcSe);
  EXPECT_FALSE(g_pGrpArc->IsOpen());  // a missing archive stays closed

  // Run shows the quit question itself and returns only when the game has ended, so the answer and
  // the close must both be in place before the call.
  headless::QueueAnswers({IDOK});
  ASSERT_TRUE(headless::LoadTimeline("200 close\n"));
  g_cApp.m_pZor->Run();
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_EQ(boxes[0].text, "終了してもよろしいですか？");
  EXPECT_EQ(boxes[0].type, MB_OKCANCEL);
  // The window is already gone when Run returns, whereas the application's objects are released by
  // AppShutdown below.
  EXPECT_EQ(g_cApp.m_nState, 4);
  EXPECT_FALSE(IsWindow(g_hWnd));
  EXPECT_GT(rec.ticks, 0);
  AppShutdown();
  EXPECT_EQ(g_cApp.m_pZor, nullptr);
  EXPECT_EQ(g_cApp.m_pKeyManager, nullptr);
  EXPECT_EQ(g_cApp.m_pWindow, nullptr);
  EXPECT_EQ(g_pGrpArc, nullptr);
  EXPECT_EQ(g_ppAlphaTable, nullptr);

  // Start-up and teardown in their orders.
  const std::vector<std::string> startup = {
      "NewVoiceSpeakers", "CreateEditWindows", "LoadSystemData",
      "LoadGlobalVars", "LoadReadAlready", "ScanSaveSlots", "InitChannelLocks", "InitSound",
      "MakeSceneRecords", "MarkReadAlready", "InstallResetScene", "StartMoviePlayer",
      "InitWeather", "LoadNameWindow", "LoadMessageCells", "RunBlandLogo",
      "RunMsgMode 1", "StopAvi", "ShutdownSound", "SaveReadAlready", "SaveSystemData", "FreeSceneTables",
      "DeleteChannelLocks"};
  std::vector<std::string> seen;
  // Keeps only the steps named in the list and ignores other log entries. A step that is missing,
  // repeated or out of place still makes the comparison fail.
  for (const auto& e : rec.log)
    if (std::find(startup.begin(), startup.end(), e) != startup.end() && e.rfind("Release", 0) != 0) seen.push_back(e);
  EXPECT_EQ(seen, startup);
  EXPECT_EQ(rec.Count("SaveSystemData"), 1);
  // This step is not in the ordered list, so only its count is fixed, not its place.
  EXPECT_EQ(rec.Count("DeleteVoiceSpeakers"), 1);
}

// ZorMain covers start-up, run and teardown in one call, so no AppShutdown follows. No answer is
// queued for the question here; the box must still appear once and the run must end with status 0.
TEST_F(AppTest, ZorMainEndsWithStatusZeroAfterTheCloseBox) {
  std::string err;
  ASSERT_TRUE(headless::LoadTimeline("200 close\n", &err)) << err;
  static int instance;
  EXPECT_EQ(ZorMain(&instance, 0, nullptr), 0);
  EXPECT_EQ(headless::TakeBoxes().size(), 1u);
  EXPECT_EQ(g_cApp.m_pZor, nullptr);
  EXPECT_GE(rec.IndexOf("SaveSystemData"), 0);
}

// One way for start-up to fail, with the boxes it must produce. The text belongs to the last box;
// keyManagerText stays null where a single box is expected.
struct FailureCase {
  const char* name;
  std::function<void()> inject;
  const char* text;
  const char* keyManagerText = nullptr;  // the key manager's own box before the start-up's
};

// The failing step reports itself and AppStartup returns 0. A fault inside the key manager gives
// two boxes: for "mouse", first the key manager's own about the device, then the start-up's about
// the failed initialisation.
TEST_F(AppTest, EveryStartUpFailureShowsItsTextAndShutdownStillRuns) {
  const FailureCase cases[] = {
      {"window object", [] { SetObjectFault(AppObject::kWindow, true); }, "Window Class の作成に失敗しました"},
      {"window class", [] { SetFault(Fault::kWindowClass, true); }, "ウィンドウの作成に失敗しました。"},
      {"window", [] { SetFault(Fault::kWindowCreate, true); }, "ウィンドウの作成に失敗しました。"},
      {"display object", [] { SetObjectFault(AppObject::kDirectDraw, true); }, "DirectDrawクラスの作成に失敗しました。"},
      {"key manager", [] { SetObjectFault(AppObject::kKeyManager, true); },
       "キーマネージャークラスの作成に失敗しました。"},
      {"input object", [] { SetObjectFault(AppObject::kInputObject, true); },
       "キーマネージャークラスの初期化に失敗しました。", "Direct Input Class の作成に失敗しました。"},
      {"keyboard", [] { SetFault(Fault::kInputDevice, true); }, "キーマネージャークラスの初期化に失敗しました。",
       "キーボードデバイスの作成に失敗しました。"},
      {"mouse", [] { SetObjectFault(AppObject::kMouseDevice, true); },
       "キーマネージャークラスの初期化に失敗しました。", "マウスデバイスの作成に失敗しました。"},
      {"speaker table", [] { SetObjectFault(AppObject::kVoiceSpeakers, true); },
       "キャラ識別チェッククラスの作成に失敗しました。"},
      {"rectangle collector", [] { SetObjectFault(AppObject::kDrawRect, true); },
       "DrawRectクラスの作成に失敗しました。"},
      {"game object", [] { SetObjectFault(AppObject::kZorBase, true); }, "ZORクラスの作成に失敗しました。"},
  };
  static int instance;
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Must come before the injection. The previous case's fault has to be gone as well, or an
    // early one such as "window object" would end the later starts with its own text.
    Restart();
    c.inject();
    EXPECT_EQ(AppStartup(&instance, 0, nullptr), 0);
    auto boxes = headless::TakeBoxes();
    // back() on an empty vector is undefined, so the case stops here if no box was shown.
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.back().caption, "ZOR");
    EXPECT_EQ(boxes.back().text, c.text);
    EXPECT_EQ(boxes.back().type, MB_ICONEXCLAMATION);
    if (c.keyManagerText) {
      ASSERT_EQ(boxes.size(), 2u);
      EXPECT_EQ(boxes[0].caption, "CKeyManagerクラス");
      EXPECT_EQ(boxes[0].text, c.keyManagerText);
      EXPECT_EQ(boxes[0].type, MB_OK);
    } else {
      EXPECT_EQ(boxes.size(), 1u);
    }
    // Start-up stopped partway, so the shutdown meets some members that were filled and some that
    // never were, and must leave them all null.
    AppShutdown();
    EXPECT_EQ(g_cApp.m_pWindow, nullptr);
    EXPECT_EQ(g_cApp.m_pDirectDraw, nullptr);
    EXPECT_EQ(g_cApp.m_pKeyManager, nullptr);
    EXPECT_EQ(g_cApp.m_pVoiceSpeakers, nullptr);
    EXPECT_EQ(g_cApp.m_pDrawRect, nullptr);
    EXPECT_EQ(g_cApp.m_pZor, nullptr);
    EXPECT_EQ(g_cApp.m_hMutex, 0);
    AppShutdown();  // a second shutdown finds nothing to release
  }
}

// Holds the instance lock the way a running game would, so start-up has to give up before it makes
// a window, and without a message.
TEST_F(AppTest, ASecondInstanceEndsAtOnceWithoutWindowOrBox) {
  std::string path = plat::InstanceLockPath(lockName.c_str());
  int fd = open(path.c_str(), O_RDWR | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // A flock belongs to the opened file, not to the process, so a second open of the same path
  // conflicts even inside this test. LOCK_NB makes the test fail instead of hang if the lock is
  // already taken.
  ASSERT_EQ(flock(fd, LOCK_EX | LOCK_NB), 0);
  static int instance;
  EXPECT_EQ(AppStartup(&instance, 0, nullptr), 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
  EXPECT_EQ(g_cApp.m_pWindow, nullptr);
  EXPECT_EQ(g_hWnd, nullptr);
  AppShutdown();
  // Closing the descriptor drops the lock, but the file itself stays until the unlink.
  close(fd);
  unlink(path.c_str());
}

// Minimum timer periods of 10 and 15 select the coarse timer and 1 does not; processor classes 3
// and 4 turn MMX use on, 1 and 2 leave it off.
TEST_F(AppTest, ClockChoiceAndProcessorClass) {
  static int instance;
  struct Case {
    unsigned periodMin;
    int cpu;
    int coarse;
    int mmx;
  } cases[] = {{10, 4, 1, 1}, {1, 3, 0, 1}, {15, 2, 1, 0}, {1, 1, 0, 0}};
  for (const Case& c : cases) {
    // A non-zero class is kept and not probed again, so the value of the previous round must be
    // cleared here, or the second case would still read 4 instead of 3. The check after the loop
    // shows that AppShutdown does not clear it.
    Restart();
    headless::SetTimerCaps(c.periodMin, 1000000);
    headless::SetCpuClass(c.cpu);
    SetObjectFault(AppObject::kZorBase, true);  // stop after the devices
    EXPECT_EQ(AppStartup(&instance, 0, nullptr), 0);
    EXPECT_EQ(g_cApp.m_bCoarseTimer, c.coarse);
    EXPECT_EQ(g_cApp.m_bUseMMX, c.mmx);
    EXPECT_EQ(g_nCpuClass, c.cpu);
    AppShutdown();
  }
  // The class is probed once: a later probe would find class 4.
  ASSERT_EQ(g_nCpuClass, 1);
  headless::SetCpuClass(4);
  EXPECT_EQ(GetCpuClass(), 1);
  g_nCpuClass = 0;
  EXPECT_EQ(GetCpuClass(), 4) << "probed again only while 0";
}

// "zor" at index 0 is the program name and is skipped, the empty a1 is passed over, "first" is
// kept and "second" no longer replaces it.
TEST_F(AppTest, CommandLineKeepsTheFirstNonEmptyArgument) {
  char a0[] = "zor", a1[] = "", a2[] = "first", a3[] = "second";
  char* argv[] = {a0, a1, a2, a3};
  g_cApp.ParseCommandLine(4, argv);
  EXPECT_EQ(g_cApp.m_strCmdArg, "first");
}

}  // namespace
