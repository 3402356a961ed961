// The real binary on the SDL back end under Xvfb: a screenshot of the screen shows the 1280 x 720
// black client area, and the close box ends the program. The display is the test's own, and the
// window looked at is that of the process the test started. Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/xvfb_run.h"

namespace {

TEST(XvfbWindow, BlackClientAreaAndCloseBox) {
  if (std::string tool = zor_test::MissingDisplayTool(); !tool.empty()) GTEST_SKIP() << tool << " is not installed";
  // Window mode attaches the menu bar: its strip lies above the 1280 x 720 client picture.
  constexpr int kMenu = 19;
  std::string dir = zor_test::MakeTempFolder("xvfb");
  std::string shot = dir + "/shot.png";
  // A game folder of its own whose story waits at a pause, so no script message stands in front
  // of the quit question.
  std::filesystem::create_directories(dir + "/txt");
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary) << "::START\r\nskipped\r\npause\r\n::END\r\n";
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  // The window mode's size: the script waits for it.
  const zor_test::XvfbRun run = zor_test::RunUnderXvfb(std::string(ZOR_SOURCE_DIR) + "/tools/xvfb_window.sh", dir,
                                                       {shot, "1280x" + std::to_string(720 + kMenu)}, 120);
  if (!run.started) GTEST_SKIP() << "no display could be started: " << run.result.output;
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  ASSERT_GE(run.width, 0) << run.result.output;
  int w = run.width, h = run.height, x = run.x, y = run.y;
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 720 + kMenu);
  y += kMenu;
  h -= kMenu;
  plat::Picture pic;
  ASSERT_TRUE(plat::ReadPng(shot, &pic));
  auto at = [&](int px, int py) { return pic.pixels[static_cast<size_t>(py) * pic.width + px] & 0xFFFFFF; };
  for (int py = y; py < y + h; py += 37)
    for (int px = x; px < x + w; px += 41) ASSERT_EQ(at(px, py), 0u) << px << "," << py;
  EXPECT_EQ(at(x + w - 1, y + h - 1), 0u);
  // The white root shows around the window.
  if (x > 0) {
    EXPECT_EQ(at(x - 1, y + 10), 0xFFFFFFu);
  }
  if (y + h < pic.height) {
    EXPECT_EQ(at(x + 10, y + h), 0xFFFFFFu);
  }
}

}  // namespace
