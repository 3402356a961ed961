// The real binary saves and loads through the save and load screen: a save into slot 5 with a
// typed Japanese comment, the quick save, then a second start whose load screen shows slot 5's
// date, comment, newest mark and thumbnail, page 10 ending with "No.00", and the load that
// cross-fades back to the saved scene. Pictures of the screen are kept to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/png_writer.h"
#include "tests/support/picture_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/script_writer.h"
#include "tests/support/text.h"

namespace {

using namespace zor_test;

constexpr Rgba kSceneA{40, 40, 200, 255};   // the saved scene (B, G, R)
constexpr Rgba kSceneB{200, 60, 30, 255};   // the scene the second start is at when it loads
const SaveColours kColours;

std::string MakeGame() {
  const std::string dir = MakeTempFolder("savemode");
  const std::string start = ScriptText({u8"::START", u8"skipped", u8"mode(1)", u8"spr(4)", u8"wnd(1)",
                                        u8"wnd(0,POS,40,500)", u8"wnd(0,SIZE,1200,200)", u8"wnd(0,TXT,40,40,8,0,4,34)",
                                        u8"memo(\"第一章\")", u8"bgon(\"BG_A\",0,0)", u8"ud(0)", u8"テキスト", u8"bgon(\"BG_B\",0,0)", u8"ud(0)", u8"float(7)",
                                        u8"二ページ", u8"pause", u8"::END"});
  EXPECT_TRUE(WriteScriptTxt(dir, "START", start));
  WriteFileBytes(dir + "/grp/BG_A.abm", WriteAbm32(1280, 720, Pixels(1280 * 720, kSceneA)));
  WriteFileBytes(dir + "/grp/BG_B.abm", WriteAbm32(1280, 720, Pixels(1280 * 720, kSceneB)));
  WriteFileBytes(dir + "/grp/save_bk.bmp", WriteSaveBack(0, kColours));
  WriteFileBytes(dir + "/grp/load_bk.bmp", WriteSaveBack(1, kColours));
  for (const char* name : {"save_cp.abm", "load_cp.abm"}) WriteFileBytes(dir + "/grp/" + name, WriteSaveParts(kColours));
  for (const char* name : {"save_yn.abm", "load_yn.abm"}) WriteFileBytes(dir + "/grp/" + name, WriteYesNoPicture());
  return dir;
}

struct GameRun {
  ProcessResult result;
  std::string transcript;
};

GameRun Play(const std::string& dir, std::string timeline) {
  for (size_t at; (at = timeline.find("CAPDIR")) != std::string::npos;) timeline.replace(at, 6, dir);
  GameRun r;
  r.result = RunHeadlessGame(ZOR_BINARY, dir, timeline, {}, 90);
  r.transcript = ReadTextFile(dir + "/transcript.txt");
  return r;
}

// The transcript without its message boxes: the game folder holds no SE.QVA, so the save
// screen's system voices are told missing in between its lines.
std::string WithoutBoxes(const std::string& transcript) {
  std::string out;
  for (size_t at = 0; at < transcript.size();) {
    size_t end = transcript.find('\n', at);
    end = end == std::string::npos ? transcript.size() : end + 1;
    if (transcript.compare(at, 4, "box ") != 0) out += transcript.substr(at, end - at);
    at = end;
  }
  return out;
}

plat::Picture Png(const std::string& path) {
  plat::Picture p;
  EXPECT_TRUE(plat::ReadPng(path, &p)) << path;
  if (p.pixels.size() < 1280u * 720u) p.pixels.resize(1280u * 720u);
  return p;
}
uint32_t At(const plat::Picture& p, int x, int y) { return p.pixels[static_cast<size_t>(y) * 1280 + x] & 0xFFFFFF; }
// Close to the colour (the kernels' plain and MMX paths round differently).
bool Near(uint32_t got, Rgba want, int tolerance = 3) {
  const int c[3] = {want.b, want.g, want.r};
  for (int i = 0; i < 3; ++i)
    if (std::abs(static_cast<int>((got >> (8 * i)) & 255) - c[i]) > tolerance) return false;
  return true;
}
// Text pixels: near white, which nothing else of the screen is.
int WhitePixels(const plat::Picture& p, int x, int y, int w, int h) {
  int n = 0;
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) {
      const uint32_t v = At(p, i, j);
      n += (v & 255) > 200 && ((v >> 8) & 255) > 200 && ((v >> 16) & 255) > 200;
    }
  return n;
}
std::vector<uint8_t> FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}
void Keep(const std::string& dir, const char* name) {
  if (const char* keep = std::getenv("ZOR_KEEP_PICTURES"))
    std::filesystem::copy_file(dir + "/" + name, std::string(keep) + "/" + name,
                               std::filesystem::copy_options::overwrite_existing);
}

// Slot 5 is the fifth row of page 1; its row's rectangle starts at (664, 336).
constexpr int kRowX = 664, kRowY = 96 + 60 * 4;

TEST(SaveModeHeadlessRun, ASavedSlotComesBackOnTheLoadScreenAndLoadsItsScene) {
  const std::string dir = MakeGame();
  // The story waits at its first page (start-up takes two to four seconds).
  GameRun first = Play(dir,
                       "5000 key down 0x2C\n5100 key up 0x2C\n"
                       "5400 move 300 20\n5500 capture CAPDIR/save_before.png\n"
                       "5600 move 944 364\n5650 click 944 364\n"
                       "6000 text " + Utf8(u8"森の館にて") + "\n6200 capture CAPDIR/save_dialog.png\n"
                       "6300 move 576 410\n6350 click 576 410\n"
                       "6800 move 944 364\n7000 capture CAPDIR/save_after.png\n"
                       "7100 rclick 300 20\n"
                       "7600 click 640 300\n"
                       "8600 quit\n");
  EXPECT_EQ(first.result.status, 0) << first.result.output;
  EXPECT_NE(WithoutBoxes(first.transcript).find("screen CSaveMode open\nscreen CSaveMode 5\n"), std::string::npos)
      << first.transcript;
  // The slot file holds the typed comment; the thumbnails are 560 x 315 pictures.
  const std::vector<uint8_t> slot = FileBytes(dir + "/save/file05.dat");
  ASSERT_GE(slot.size(), 112u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data() + 80)), std::string("森の館にて"));
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(slot.data() + 16)), std::string("第一章"));
  EXPECT_EQ(std::filesystem::file_size(dir + "/save/file05c.dat"), 705600u);
  EXPECT_TRUE(std::filesystem::exists(dir + "/save/file101.dat"));
  EXPECT_EQ(std::filesystem::file_size(dir + "/save/file101c.dat"), 705600u);
  // The quick save's thumbnail is the scene the story showed then.
  const std::vector<uint8_t> quick = FileBytes(dir + "/save/file101c.dat");
  ASSERT_EQ(quick.size(), 705600u);
  EXPECT_TRUE(Near(quick[0] | (quick[1] << 8) | (quick[2] << 16), kSceneB));

  const plat::Picture before = Png(dir + "/save_before.png");
  const plat::Picture after = Png(dir + "/save_after.png");
  // Before: slot 5 empty (no comment, no mark), the thumbnail place empty.
  EXPECT_EQ(WhitePixels(before, kRowX + 110, kRowY + 28, 300, 18), 0);
  EXPECT_FALSE(Near(At(before, kRowX + 515, kRowY + 13), kColours.mark, 10));
  EXPECT_TRUE(Near(At(before, 60, 200), kColours.thumbPlace));
  // After: its comment, the newest mark and, under the cursor, the saved scene.
  EXPECT_GT(WhitePixels(after, kRowX + 110, kRowY + 28, 300, 18), 20);
  EXPECT_TRUE(Near(At(after, kRowX + 515, kRowY + 13), kColours.mark, 10));
  EXPECT_TRUE(Near(At(after, 60, 200), kSceneA)) << std::hex << At(after, 60, 200);
  for (const char* name : {"save_before.png", "save_dialog.png", "save_after.png"}) Keep(dir, name);

  GameRun second = Play(dir,
                        "5000 click 640 300\n"
                        "5600 key down 0x2D\n5700 key up 0x2D\n"
                        "6000 move 944 364\n6200 capture CAPDIR/load_open.png\n"
                        "6300 move 1166 65\n6350 click 1166 65\n6700 move 300 20\n6800 capture CAPDIR/load_page10.png\n"
                        "6900 move 734 65\n6950 click 734 65\n"
                        "7300 move 944 364\n7350 click 944 364\n"
                        "7700 move 576 410\n7750 click 576 410\n"
                        "7870 capture CAPDIR/fade1.png\n7990 capture CAPDIR/fade2.png\n8110 capture CAPDIR/fade3.png\n"
                        "8700 capture CAPDIR/loaded.png\n"
                        "9000 quit\n");
  EXPECT_EQ(second.result.status, 0) << second.result.output;
  EXPECT_NE(WithoutBoxes(second.transcript).find("screen CSaveMode open\nscreen CSaveMode 5\n"), std::string::npos)
      << second.transcript;
  const plat::Picture open = Png(dir + "/load_open.png");
  // Opened on page 1 (the newest save's): slot 5's date and comment, its mark, its thumbnail.
  EXPECT_GT(WhitePixels(open, kRowX + 56, kRowY + 10, 200, 18), 20);
  EXPECT_GT(WhitePixels(open, kRowX + 110, kRowY + 28, 300, 18), 20);
  EXPECT_EQ(WhitePixels(open, kRowX + 110, kRowY - 60 + 28, 300, 18), 0);  // slot 4 is empty
  EXPECT_TRUE(Near(At(open, kRowX + 515, kRowY + 13), kColours.mark, 10));
  EXPECT_TRUE(Near(At(open, 60, 200), kSceneA));
  // Page 10: every row empty, the thumbnail place too.
  const plat::Picture page10 = Png(dir + "/load_page10.png");
  for (int r = 0; r < 10; ++r) EXPECT_EQ(WhitePixels(page10, kRowX + 110, 96 + 60 * r + 28, 300, 18), 0) << r;
  EXPECT_GT(WhitePixels(page10, kRowX + 56, 96 + 540 + 10, 200, 18), 20);
  EXPECT_TRUE(Near(At(page10, 60, 200), kColours.thumbPlace));
  // The load cross-fades from the load screen to the saved scene over 500 ms.
  const uint32_t from = At(open, 20, 700);
  std::vector<int> reds;
  for (const char* name : {"fade1.png", "fade2.png", "fade3.png", "loaded.png"}) reds.push_back((At(Png(dir + "/" + name), 20, 700) >> 16) & 255);
  const int r0 = (from >> 16) & 255;
  EXPECT_LT(r0, reds[0]);
  EXPECT_LE(reds[0], reds[1]);
  EXPECT_LE(reds[1], reds[2]);
  EXPECT_LT(reds[0], kSceneA.r - 10) << "the fade had ended by its first picture";
  EXPECT_TRUE(Near(At(Png(dir + "/loaded.png"), 20, 700), kSceneA)) << std::hex << At(Png(dir + "/loaded.png"), 20, 700);
  for (const char* name : {"load_open.png", "load_page10.png", "fade2.png", "loaded.png"}) Keep(dir, name);
}

}  // namespace
