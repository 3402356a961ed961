// The README's first command plays the sample game in a real window: under Xvfb, once the brand
// logos have played, a screenshot shows the sample's title (its picture and its four buttons).
// Skipped where Xvfb is not installed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "platform/png_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/xvfb_run.h"

namespace {

namespace fs = std::filesystem;

TEST(XvfbSampleTitle, TheTitleScreenShowsInTheWindow) {
  if (std::string tool = zor_test::MissingDisplayTool(); !tool.empty()) GTEST_SKIP() << tool << " is not installed";
  // Window mode attaches the menu bar: its strip lies above the 1280 x 720 client picture.
  constexpr int kMenu = 19;
  const std::string dir = zor_test::MakeTempFolder("xvfb-sample");
  const fs::path sample = fs::path(ZOR_BUILD_DIR) / "sample";
  for (const fs::directory_entry& e : fs::directory_iterator(sample))
    if (e.path().filename() != "zor") fs::create_symlink(e.path(), fs::path(dir) / e.path().filename());
  fs::create_symlink(ZOR_BINARY, dir + "/zor");
  const std::string shot = dir + "/shot.png";
  // The moon of the title picture, at (980, 170) of the client area.
  const zor_test::XvfbRun run = zor_test::RunUnderXvfb(std::string(ZOR_SOURCE_DIR) + "/tools/xvfb_title.sh", dir,
                                                       {shot, "980", std::to_string(170 + kMenu), "#FAF0C8"}, 150);
  if (!run.started) GTEST_SKIP() << "no display could be started: " << run.result.output;
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_NE(run.result.output.find("shown"), std::string::npos) << "the title never showed: " << run.result.output;
  ASSERT_GE(run.x, 0) << run.result.output;
  int x = run.x, y = run.y;
  y += kMenu;
  plat::Picture pic;
  ASSERT_TRUE(plat::ReadPng(shot, &pic));
  auto at = [&](int px, int py) {
    const uint32_t c = pic.pixels[static_cast<size_t>(y + py) * pic.width + x + px];
    return std::array<int, 3>{static_cast<int>(c >> 16 & 0xFF), static_cast<int>(c >> 8 & 0xFF), static_cast<int>(c & 0xFF)};
  };
  auto near = [](std::array<int, 3> got, std::array<int, 3> want) {
    for (int i = 0; i < 3; ++i)
      if (std::abs(got[i] - want[i]) > 12) return false;
    return true;
  };
  EXPECT_TRUE(near(at(980, 170), {250, 240, 200})) << "the moon";
  EXPECT_TRUE(near(at(560, 640), {90, 90, 90})) << "the quit button's face";
  EXPECT_TRUE(near(at(560, 580), {60, 110, 70})) << "the extras button's face";
  EXPECT_TRUE(near(at(20, 700), {30, 40, 35})) << "the hills";
  fs::remove_all(dir);
}

}  // namespace
