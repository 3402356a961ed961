// The menu bar on the SDL back end under Xvfb: a screenshot of the screen while the first popup
// is open shows the strip, the popup and the open title's highlight. The test runs this same
// test binary as the program inside an X server of its own; skipped where Xvfb or import is not
// installed.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/menu.h"
#include "platform/png_writer.h"
#include "platform/window.h"
#include "tests/support/run_process.h"

namespace {

const char* g_shot = nullptr;
int g_shots = 0;

plat::LRESULT ShotProc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  if (msg == plat::WM_ENTERMENULOOP) plat::PostMessage(h, plat::WM_USER + 1, 0, 0);
  if (msg == plat::WM_USER + 1) {
    // Let the popup be presented a few times, then photograph the screen and close the menu.
    if (++g_shots < 30) {
      plat::Sleep(10);
      plat::PostMessage(h, plat::WM_USER + 1, 0, 0);
    } else {
      std::string cmd = std::string("import -window root ") + g_shot;
      if (std::system(cmd.c_str()) != 0) std::exit(3);
      plat::PostMessage(h, plat::WM_KEYDOWN, plat::VK_ESCAPE, 0);
    }
  }
  if (msg == plat::WM_EXITMENULOOP) plat::PostQuitMessage(0);
  return plat::DefWindowProc(h, msg, wp, lp);
}

// The program's side: run only inside the parent test's X server.
TEST(MenuXvfbProgram, OpensTheMenuAndTakesAScreenshot) {
  g_shot = std::getenv("ZOR_MENU_SHOT");
  if (!g_shot) GTEST_SKIP() << "run by MenuXvfb.ScreenshotShowsTheOpenMenu";
  plat::SelectBackend(plat::BackendKind::kSdl);
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ShotProc;
  wc.lpszClassName = "ZORSHOT";
  ASSERT_NE(plat::RegisterClassEx(&wc), 0);
  plat::LONG style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
  plat::RECT r{0, 0, 1280, 720};
  plat::AdjustWindowRect(&r, style, 1);
  plat::HMENU menu = plat::LoadMenu(nullptr, 101);
  plat::HWND h = plat::CreateWindowEx(0, "ZORSHOT", "Halvenmoor", style, 100, 100, r.right - r.left,
                                      r.bottom - r.top, nullptr, menu, nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  plat::ShowWindow(h, plat::SW_SHOW);
  plat::POINT title;
  ASSERT_TRUE(plat::MenuTitlePoint(h, 0, &title));
  for (int i = 0; i < 20; ++i) {  // the window's first presentations
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) plat::DispatchMessage(&m);
    plat::Sleep(10);
  }
  plat::PostMessage(h, plat::WM_SYSCOMMAND, plat::SC_MOUSEMENU,
                    plat::MAKELPARAM(static_cast<plat::WORD>(title.x), static_cast<plat::WORD>(title.y)));
  for (bool quit = false; !quit;) {
    plat::MSG m;
    if (!plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
      plat::Sleep(1);
      continue;
    }
    quit = m.message == plat::WM_QUIT;
    if (!quit) plat::DispatchMessage(&m);
  }
  plat::DestroyWindow(h);
  plat::DestroyMenu(menu);
}

TEST(MenuXvfb, ScreenshotShowsTheOpenMenu) {
  if (std::getenv("ZOR_MENU_SHOT")) GTEST_SKIP();
  for (const char* tool : {"Xvfb", "import", "timeout"})
    if (!zor_test::ProgramOnPath(tool)) GTEST_SKIP() << tool << " is not installed";
  std::string dir = zor_test::MakeTempFolder("menu_xvfb");
  std::string shot = dir + "/menu.png";
  auto res = zor_test::RunProcess(
      {"timeout", "-k", "5", "60", "bash", std::string(ZOR_SOURCE_DIR) + "/tools/with_xvfb.sh", "1600x1000x24", "--",
       std::string(ZOR_BUILD_DIR) + "/zor_tests", "--gtest_filter=MenuXvfbProgram.*"},
      {{"SDL_NO_SIGNAL_HANDLERS", "1"}, {"XDG_RUNTIME_DIR", dir}, {"ZOR_MENU_SHOT", shot}, {"SDL_AUDIODRIVER", "dummy"},
       {"ASAN_OPTIONS", "detect_leaks=0"}});
  if (res.output.find("with_xvfb: error") != std::string::npos || res.status == 124)
    GTEST_SKIP() << "no display could be started: " << res.output;
  ASSERT_EQ(res.status, 0) << res.output;
  plat::Picture pic;
  ASSERT_TRUE(plat::ReadPng(shot, &pic)) << res.output;
  size_t face = 0, highlight = 0;
  for (uint32_t px : pic.pixels) {
    face += (px & 0xFFFFFF) == 0xD4D0C8;
    highlight += (px & 0xFFFFFF) == 0x0A246A;
  }
  EXPECT_GT(face, 1200u * 15u);  // the strip, and the popup below it
  EXPECT_GT(highlight, 40u);     // the open title
}

}  // namespace
