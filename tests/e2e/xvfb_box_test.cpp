// A message box asked before the game's window is shown is seen: under Xvfb, with a sound driver
// that cannot open, the no-sound warning stands on screen in a window of its own, drawn by the
// layer (caption bar, text, button; no zenity, no X fonts needed), and its caption and text are
// on stderr. Answered with Enter, the game goes on to its window. Skipped where Xvfb is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/png_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/text.h"
#include "tests/support/xvfb_run.h"

namespace {

using zor_test::Utf8;

TEST(XvfbBox, TheNoSoundWarningIsOnScreenBeforeTheWindowAndOnStderr) {
  if (std::string tool = zor_test::MissingDisplayTool(); !tool.empty()) GTEST_SKIP() << tool << " is not installed";
  std::string dir = zor_test::MakeTempFolder("xvfbbox");
  std::string shot = dir + "/shot.png";
  std::filesystem::create_directories(dir + "/txt");
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary) << "::START\r\nskipped\r\npause\r\n::END\r\n";
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  // A driver SDL does not have: the sound device cannot open, as on a machine without a card.
  const zor_test::XvfbRun run =
      zor_test::RunUnderXvfb(std::string(ZOR_SOURCE_DIR) + "/tools/xvfb_box.sh", dir, {shot, Utf8(u8"警告")}, 150,
                             {{"SDL_AUDIODRIVER", "no_such_driver"}});
  if (run.result.status == 97) GTEST_SKIP() << "no display could be started: " << run.result.output;
  ASSERT_EQ(run.result.status, 0) << run.result.output;
  EXPECT_NE(run.result.output.find(Utf8(u8"警告: DirectSoundが使用できません。")), std::string::npos)
      << run.result.output;
  ASSERT_NE(run.result.output.find("drawn"), std::string::npos) << run.result.output;
  EXPECT_NE(run.result.output.find("answered"), std::string::npos) << run.result.output;
  ASSERT_GT(run.width, 0) << run.result.output;

  plat::Picture pic;
  ASSERT_TRUE(plat::ReadPng(shot, &pic));
  auto at = [&](int px, int py) { return pic.pixels[static_cast<size_t>(py) * pic.width + px] & 0xFFFFFF; };
  const int x = run.x, y = run.y, w = run.width, h = run.height;
  ASSERT_LE(x + w, pic.width);
  ASSERT_LE(y + h, pic.height);
  // The caption bar across the top, the light body below, the OK button at the bottom right.
  EXPECT_EQ(at(x + w / 2, y + 4), 0x103080u);
  EXPECT_EQ(at(x + 4, y + h / 2), 0xF0F0F0u);
  EXPECT_EQ(at(x + w - 16 - 48, y + h - 16 - 4), 0xE0E0E0u);
  // The text: dark glyph pixels on the body's line, across the width of its 20 characters.
  int dark = 0, right = 0;
  for (int py = y + 40; py < y + 60; ++py)
    for (int px = x + 16; px < x + w - 16; ++px)
      if ((at(px, py) & 0xFF) < 0x60) {
        ++dark;
        right = std::max(right, px - x);
      }
  EXPECT_GT(dark, 200);
  EXPECT_GT(right, 180);
  std::filesystem::remove_all(dir);
}

}  // namespace
