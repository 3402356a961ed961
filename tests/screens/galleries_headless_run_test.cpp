// The real binary on the headless back end: the story opens the scene replay gallery, the player
// chooses an unlocked scene, and the story goes on by the value the gallery left in reg; the
// story's music fades out with the gallery's picture, every step in the transcript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/png_writer.h"
#include "tests/support/gallery_list_writer.h"
#include "tests/support/picture_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/sound_writer.h"
#include "tests/support/text.h"

namespace {

using namespace zor_test;

Pixels Solid(int w, int h, Rgba c) { return Pixels(static_cast<size_t>(w) * h, c); }

// The gallery's pictures and its list of two scenes, the first unlockable.
void WriteGallery(const std::string& dir) {
  WriteFileBytes(dir + "/grp/hm_bk0.bmp", WriteBmp24(1280, 720, Solid(1280, 720, {60, 40, 30, 0})));
  WriteFileBytes(dir + "/grp/hm_cp.abm", WriteAbm32(696, 528, Solid(696, 528, {200, 90, 200, 255})));
  WriteFileBytes(dir + "/grp/hm000.bmp", WriteBmp24(768, 432, Solid(768, 432, {80, 180, 220, 0})));
  WriteFileBytes(dir + "/grp/hm_no.abm", WriteAbm32(256, 144, Solid(256, 144, {90, 90, 90, 255})));
  WriteFileBytes(dir + "/hmlist00.dat", WriteHmList({{"hm_a", 7}, {"hm_b", 8}}));
  std::filesystem::create_directories(dir + "/txt");
}

TEST(GalleriesHeadlessRun, AChosenSceneSendsTheStoryOnByItsValue) {
  const std::string dir = MakeTempFolder("galleries");
  WriteGallery(dir);
  // The story unlocks the first scene, opens the gallery and tells what came back.
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary)
      << "::START\r\nskipped\r\n%dbg=1\r\nglobal(%hm_a,1)\r\nfloat(4)\r\n^if(%reg==7)\r\ndebug(\"replay_seven\")\r\n"
         "^else\r\ndebug(\"no_replay\")\r\n^endi\r\npause\r\n::END\r\n";
  // The game starts 2 to 4 s in; the gallery is open by 6 s.
  ProcessResult result =
      RunHeadlessGame(ZOR_BINARY, dir, "6000 move 300 200\n6200 capture " + dir + "/hm.png\n6300 click 300 200\n9000 close\n");
  const std::string transcript = ReadTextFile(dir + "/transcript.txt");
  EXPECT_EQ(result.status, 0) << result.output;
  const size_t open = transcript.find("screen CHMode open\nscreen CHMode 0\n");
  ASSERT_NE(open, std::string::npos) << transcript;
  const size_t told = transcript.find("replay_seven", open);
  EXPECT_NE(told, std::string::npos) << transcript;
  EXPECT_EQ(transcript.find("no_replay"), std::string::npos) << transcript;
  // The gallery's page as the window showed it: the unlocked tile tinted to half (hovered: a
  // quarter), the locked one beside it.
  plat::Picture page;
  ASSERT_TRUE(plat::ReadPng(dir + "/hm.png", &page));
  ASSERT_EQ(page.width, 1280);
  auto tint = [](int c, int k) { return c + ((0 - c) * k >> 8); };
  const uint32_t hovered = tint(80, 64) | (tint(180, 64) << 8) | (tint(220, 64) << 16);
  EXPECT_EQ(page.pixels[200 * 1280 + 300] & 0xFFFFFF, static_cast<uint32_t>(hovered));
  const uint32_t back = 60 | (40 << 8) | (30 << 16);
  EXPECT_NE(page.pixels[200 * 1280 + 600] & 0xFFFFFF, back);  // the locked tile
  EXPECT_EQ(page.pixels[400 * 1280 + 300] & 0xFFFFFF, back);  // no third entry, no slot
  if (const char* out = std::getenv("ZOR_SCREEN_PNG_DIR"))
    std::filesystem::copy_file(dir + "/hm.png", std::string(out) + "/replay_page.png",
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
}

TEST(GalleriesHeadlessRun, AChosenSceneFadesTheMusicOutWithEveryStepWritten) {
  const std::string dir = MakeTempFolder("galleries_music");
  WriteGallery(dir);
  std::filesystem::create_directories(dir + "/bgm");
  WriteHostFile(dir + "/bgm/bgm12.ogg", WriteOgg(Tone(3 * 44100, 44100, 2, 150, 4000), 44100, 2));
  std::ofstream(dir + "/txt/START.TXT", std::ios::binary)
      << "::START\r\nskipped\r\nbgmon(\"bgm12\")\r\nglobal(%hm_a,1)\r\nfloat(4)\r\npause\r\n::END\r\n";
  ProcessResult result = RunHeadlessGame(ZOR_BINARY, dir, "6000 move 300 200\n6300 click 300 200\n9000 close\n");
  EXPECT_EQ(result.status, 0) << result.output;
  const std::string transcript = ReadTextFile(dir + "/transcript.txt");
  std::vector<std::string> lines;
  std::istringstream in(transcript);
  for (std::string l; std::getline(in, l);)
    if (l.rfind("sound 0 ", 0) == 0 || l.rfind("screen CHMode", 0) == 0) lines.push_back(l);
  // The start reports the player's music attenuation s; each of the fade's seven steps its own
  // level over it; then the music stops with the gallery.
  ASSERT_GE(lines.size(), 2u) << transcript;
  ASSERT_EQ(lines[1].rfind("sound 0 atten ", 0), 0u) << transcript;
  const int s = std::stoi(lines[1].substr(14));
  std::vector<std::string> want = {"sound 0 bgm12.ogg", lines[1], "screen CHMode open"};
  for (int k = 31; k <= 223; k += 32) want.push_back("sound 0 atten " + std::to_string(s + (100 - s) * k / 255));
  want.push_back("sound 0 stop");
  want.push_back("screen CHMode 0");
  EXPECT_EQ(lines, want) << transcript;
  std::filesystem::remove_all(dir);
}

}  // namespace
