#pragma once
// A fresh application object for each test: the process-wide values put back, the subsystems
// recorded, the executable in a temporary folder and an instance lock of the test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "app/object_faults.h"
#include "app/system_init.h"
#include "platform/headless/driver.h"
#include "platform/process.h"
#include "tests/app/game_calls_recorder.h"
#include "tests/support/game_calls_double.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/temp_dir.h"

namespace zor_test {

inline void ResetApplication() {
  g_cApp = CAppBase();
  g_GameCalls = SilentGameCalls();
  ClearObjectFaults();
  g_nCpuClass = 0;
  g_bErasedOnce = 0;
  g_bMenuBarShown = 0;
  g_nScreenMode = 0;
  g_bAutoCursor = 0;
  g_bNudePatch = 0;
  g_hWnd = nullptr;
  g_hMenu = nullptr;
  g_bInConfirmClose = 0;
  g_bInMenuCommand = 0;
  g_bInKeyUp = 0;
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  // A fresh process: the layer, the application object and the recorder's log.
  void Restart() {
    plat::headless::Reset();
    ResetApplication();
    rec.log.clear();
    g_GameCalls = rec.Calls();
    InstallScrRecorder();
    lockName = "zor_app_test_" + std::to_string(getpid());
    plat::headless::SetInstanceLockName(lockName);
    plat::headless::SetExePath(dir / "zor");
    std::filesystem::create_directories(dir / "txt");
    std::ofstream(dir / "txt/START.TXT", std::ios::binary) << "::START\r\n^ret\r\n::END\r\n";
    // The installation file of a game folder: without it the start-up shows its message.
    std::ofstream(dir / "setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  }
  void TearDown() override {
    Stop();
    ResetApplication();
  }
  // Ends a program started without running its loop as the loop's end would.
  void Stop() {
    if (g_cApp.m_pZor) g_cApp.m_pZor->Term();
    AppShutdown();
  }
  plat::HWND Window() const { return g_hWnd; }

  TempDir dir;
  GameCallsRecorder rec;
  std::string lockName;
};

}  // namespace zor_test
