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
  std::ofstream(r.dir + "/txt/START.TXT", std::ios::binary) << "::START\r\n^ret\r\n::END\r\n";
  std::ofstream(r.dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::string t = timeline;
  for (size_t at; (at = t.find("CAPDIR")) != std::string::npos;) t.replace(at, 6, r.dir);
  std::ofstream(r.dir + "/timeline.txt") << t;
  std::filesystem::create_symlink(ZOR_BINARY, r.dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  r.result = RunProcess({"timeout", "-k", "5", "60", r.dir + "/zor"},
                        {{"ZOR_PLATFORM", "headless"},
                         {"ZOR_TIMELINE", r.dir + "/timeline.txt"},
                         {"ZOR_TRANSCRIPT", r.dir + "/transcript.txt"},
                         {"XDG_RUNTIME_DIR", r.dir},
                         {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  r.transcript = ReadTextFile(r.dir + "/transcript.txt");
  return r;
}

TEST(ScreensHeadlessRun, TheLogoPlaysThenTheQuitBoxAsksOverTheGame) {
  // The logo takes about 3.4 s without sound; the quit box is declined once, then confirmed.
  GameRun r = RunGame(
      "1000 capture CAPDIR/logo.png\n"
      "5000 close\n5200 capture CAPDIR/box.png\n5300 move 748 410\n5350 click 748 410\n"
      "6000 close\n6200 move 576 410\n6250 click 576 410\n");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript,
            "title Halvenmoor\n"
            "screen CBlandLogo open\nscreen CBlandLogo 0\n"
            "screen CMsgMode open\nscreen CMsgMode 2\n"
            "screen CMsgMode open\nscreen CMsgMode 1\n"
            "exit 0\n");
  plat::Picture logo, box;
  ASSERT_TRUE(plat::ReadPng(r.dir + "/logo.png", &logo));
  EXPECT_EQ(logo.pixels[360 * 1280 + 640] & 0xFFFFFF, 0xFA96C8u);  // the first logo, whole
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
  GameRun r = RunGame("200 key down 0x39\n250 key up 0x39\n600 quit\n");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, "title Halvenmoor\nscreen CBlandLogo open\nscreen CBlandLogo 0\nexit 0\n");
}

}  // namespace
