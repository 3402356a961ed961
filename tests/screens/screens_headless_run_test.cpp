// The real binary on the headless back end with the screens' pictures in its game folder: the
// brand logo at the start, the quit box over the game, and their transcript lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/png_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/text.h"

namespace {

using namespace zor_test;

struct GameRun {
  std::string dir;
  ProcessResult result;
  std::string transcript;
};

const YesNoColours kColours;

GameRun RunGame(const std::string& timeline) {
  GameRun r;
  r.dir = MakeTempFolder("screens");
  WriteFileBytes(r.dir + "/grp/kx_logo.bmp", WriteLogoBmp({200, 150, 250, 0}));
  WriteFileBytes(r.dir + "/grp/kx_logo2.bmp", WriteLogoBmp({180, 220, 130, 0}));
  WriteFileBytes(r.dir + "/grp/end_yn.abm", WriteYesNoPicture(kColours));
  std::filesystem::create_directories(r.dir + "/txt");
  // The story waits on the player for ever.
  std::ofstream(r.dir + "/txt/START.TXT", std::ios::binary) << "::START\r\n:loop\r\npause\r\n^jp(loop)\r\n::END\r\n";
  std::string t = timeline;
  for (size_t at; (at = t.find("CAPDIR")) != std::string::npos;) t.replace(at, 6, r.dir);
  r.result = RunHeadlessGame(ZOR_BINARY, r.dir, t, {}, 60);
  r.transcript = ReadTextFile(r.dir + "/transcript.txt");
  return r;
}

TEST(ScreensHeadlessRun, TheLogoPlaysThenTheQuitBoxAsksOverTheGame) {
  // The game starts once the sound channels have started (2 to 4 s in); the first logo is then
  // whole for a second (no jingle), caught by one of the captures 400 ms apart; the whole logo
  // takes about 3.4 s. The quit box is declined once, then confirmed.
  GameRun r = RunGame(
      "2500 capture CAPDIR/logo0.png\n2900 capture CAPDIR/logo1.png\n3300 capture CAPDIR/logo2.png\n"
      "3700 capture CAPDIR/logo3.png\n4100 capture CAPDIR/logo4.png\n4500 capture CAPDIR/logo5.png\n"
      "4900 capture CAPDIR/logo6.png\n5300 capture CAPDIR/logo7.png\n"
      "9000 close\n9200 capture CAPDIR/box.png\n9300 move 748 410\n9350 click 748 410\n"
      "10000 close\n10200 move 576 410\n10250 click 576 410\n");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  // The game folder holds no SE.QVA: the logo's jingle and the second box's system voice are
  // told missing.
  const std::string missing = Utf8(u8" 」　サウンドファイルオープンに失敗しました。\n");
  EXPECT_EQ(r.transcript, "title Halvenmoor\n"
                          "screen CBlandLogo open\n" + Utf8(u8"box 警告 | 「 aa_sys00") + missing +
                              "screen CBlandLogo 0\n"
                              "screen CMsgMode open\nscreen CMsgMode 2\n"
                              "screen CMsgMode open\n" + Utf8(u8"box 警告 | 「 aa_sys03") + missing +
                              "screen CMsgMode 1\n"
                              "exit 0\n");
  int whole = 0;
  for (int i = 0; i < 8; ++i) {
    plat::Picture logo;
    ASSERT_TRUE(plat::ReadPng(r.dir + "/logo" + std::to_string(i) + ".png", &logo));
    whole += (logo.pixels[360 * 1280 + 640] & 0xFFFFFF) == 0xFA96C8u;  // the first logo, whole
  }
  EXPECT_GE(whole, 1);
  plat::Picture box;
  ASSERT_TRUE(plat::ReadPng(r.dir + "/box.png", &box));
  // The game is black after the logo: darkened it stays black, the box lies over it.
  EXPECT_EQ(box.pixels[50 * 1280 + 50] & 0xFFFFFF, 0u);
  const Rgba& c = kColours.box;
  // The plain kernel, or its MMX path with the halved factor, as the processor has it.
  uint32_t plain = (c.b * 255 >> 8) | ((c.g * 255 >> 8) << 8) | ((c.r * 255 >> 8) << 16);
  uint32_t mmx = (c.b * 127 >> 7) | ((c.g * 127 >> 7) << 8) | ((c.r * 127 >> 7) << 16);
  uint32_t got = box.pixels[200 * 1280 + 300] & 0xFFFFFF;
  EXPECT_TRUE(got == plain || got == mmx) << std::hex << got;
}

TEST(ScreensHeadlessRun, CancelSkipsTheLogo) {
  // Space pressed again and again over the time the game may start in: a press during the first
  // fade-in ends the logo there.
  std::string timeline;
  for (int t = 2000; t < 6000; t += 300)
    timeline += std::to_string(t) + " key down 0x39\n" + std::to_string(t + 150) + " key up 0x39\n";
  GameRun r = RunGame(timeline + "7000 quit\n");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\nexit 0\n");
}

}  // namespace
