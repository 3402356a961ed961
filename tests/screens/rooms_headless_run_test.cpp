// The real binary on the headless back end with the null sound device: the story opens the
// music room (all in order advances through the tracks, wraps and passes over a missing one,
// repeat keeps a track going, stop stops it, leaving starts the game's music again, every step of
// the music's fades is written in the transcript) and the status screen (the gauges move
// to the script's values, OK returns after the animation and the values are committed). Both
// pictures are captured for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/png_writer.h"
#include "screens/CBGMMode.h"
#include "tests/support/arc_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/sound_writer.h"
#include "tests/support/text.h"

namespace {

using namespace zor_test;

const Rgba kRoomBack{60, 40, 30, 0};
const Rgba kStatusBack{70, 50, 40, 0};

struct GameRun {
  std::string dir;
  ProcessResult result;
  std::string transcript;
};

std::vector<uint8_t> Track(double seconds, double hz) {
  const int rate = 44100;
  return WriteOgg(Tone(static_cast<int>(seconds * rate), rate, 2, hz, 4000), rate, 2);
}

GameRun RunGame(const std::string& name, const std::string& script, const std::string& timeline,
                const std::function<void(const std::string&)>& files) {
  GameRun r;
  r.dir = MakeTempFolder(name);
  files(r.dir);
  std::filesystem::create_directories(r.dir + "/txt");
  std::ofstream(r.dir + "/txt/START.TXT", std::ios::binary) << script;
  std::string t = timeline;
  for (size_t at; (at = t.find("CAPDIR")) != std::string::npos;) t.replace(at, 6, r.dir);
  r.result = RunHeadlessGame(ZOR_BINARY, r.dir, t, {}, 120);
  r.transcript = ReadTextFile(r.dir + "/transcript.txt");
  return r;
}

std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.rfind(prefix, 0) == 0) out.push_back(line);
  return out;
}

// An opaque image over the background as the plain kernel or its MMX path (halved factor) blends
// it, as the processor has it.
bool ShowsOver(const plat::Picture& p, int x, int y, const Rgba& back, const Rgba& c) {
  const uint32_t got = p.pixels[static_cast<size_t>(y) * p.width + x] & 0xFFFFFF;
  const int bg[3] = {back.b, back.g, back.r}, s[3] = {c.b, c.g, c.r};
  uint32_t plain = 0, mmx = 0;
  for (int i = 0; i < 3; ++i) {
    plain |= static_cast<uint32_t>(bg[i] + ((s[i] - bg[i]) * c.a >> 8)) << (8 * i);
    mmx |= static_cast<uint32_t>(bg[i] + ((s[i] - bg[i]) * (c.a >> 1) >> 7)) << (8 * i);
  }
  return got == plain || got == mmx;
}

std::string Centre(int button) {
  const ModeButton& b = g_BgmButtons[button];
  return std::to_string(b.x + b.w / 2) + " " + std::to_string(b.y + b.h / 2);
}

void KeepCapture(const std::string& from, const char* name) {
  if (const char* out = std::getenv("ZOR_SCREEN_PNG_DIR"))
    std::filesystem::copy_file(from, std::string(out) + "/" + name, std::filesystem::copy_options::overwrite_existing);
}

TEST(RoomsHeadlessRun, TheMusicRoomAdvancesRepeatsStopsAndGivesTheGameItsMusicBack) {
  // The story's music, then the room; the story marks its return with a title.
  const std::string script =
      "::START\r\nskipped\r\nbgmon(\"bgm12\")\r\nfloat(5)\r\ntitle(\"left\")\r\npause\r\n::END\r\n";
  // The game starts 2 to 4 s in. All in order, then track 7 at 6.3 s: "bgm07", "bgm08" and
  // "bgm01" follow one another (each is a second long). Repeat at 13 s keeps the track then
  // playing going until stop at 19 s; cancel at 20 s leaves. A track that has been read to its
  // end when repeat comes on is started again by its end message, then loops by itself.
  const std::string timeline = "6000 move " + Centre(0) + "\n6050 click " + Centre(0) + "\n6300 move " + Centre(10) +
                               "\n6350 click " + Centre(10) + "\n12500 capture CAPDIR/room.png\n13000 move " +
                               Centre(1) + "\n13050 click " + Centre(1) + "\n19000 move " + Centre(2) +
                               "\n19050 click " + Centre(2) + "\n20000 rclick 640 700\n23000 quit\n";
  GameRun r = RunGame("music_room", script, timeline, [](const std::string& dir) {
    WriteFileBytes(dir + "/grp/bgmm_bk.bmp", WriteLogoBmp(kRoomBack));
    WriteFileBytes(dir + "/grp/bgmm_cp.abm", WriteBgmChips());
    WriteFileBytes(dir + "/grp/bgmm000.abm", WriteBgmTracks());
    std::filesystem::create_directories(dir + "/bgm");
    for (int i = 1; i <= 8; ++i) WriteHostFile(dir + "/bgm/bgm0" + std::to_string(i) + ".ogg", Track(1.0, 200 + 50 * i));
    WriteHostFile(dir + "/bgm/bgm12.ogg", Track(3.0, 150));
  });
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  std::vector<std::string> lines;
  for (const std::string& l : Lines(r.transcript, ""))
    if ((l.rfind("sound 0 ", 0) == 0 && l.rfind("sound 0 atten", 0) != 0) || l.rfind("screen CBGMMode", 0) == 0 ||
        l.rfind("title left", 0) == 0)
      lines.push_back(l);
  // The game's music, the room (the music stopped as the game fades out), then the tracks (the
  // attenuation each starts at is left aside).
  ASSERT_GE(lines.size(), 12u) << r.transcript;
  EXPECT_EQ(lines[0], "sound 0 bgm12.ogg");
  EXPECT_EQ(lines[1], "screen CBGMMode open");
  EXPECT_EQ(lines[2], "sound 0 stop");
  // Each track plays and is stopped at its end, the next one after it, "bgm01" after "bgm08".
  size_t at = 3;
  int track = 7, played = 0;
  auto name = [](int t) { return "sound 0 bgm0" + std::to_string(t) + ".ogg"; };
  while (at + 2 < lines.size() && lines[at] == name(track) && lines[at + 1] == "sound 0 stop" &&
         lines[at + 2] == name(track % 8 + 1)) {
    at += 2;
    track = track % 8 + 1;
    ++played;
  }
  EXPECT_GE(played, 3) << r.transcript;  // "bgm07", "bgm08", "bgm01" at least
  // The track playing when repeat came on started again at its end (it had been asked for once)
  // and then looped for five seconds with no end; the stop button stopped it; leaving started
  // the game's music again, looping.
  const std::string repeated = name(track);
  ASSERT_EQ(lines.size(), at + 7) << r.transcript;
  EXPECT_EQ(lines[at], repeated);
  EXPECT_EQ(lines[at + 1], "sound 0 stop");
  EXPECT_EQ(lines[at + 2], repeated);
  EXPECT_EQ(lines[at + 3], "sound 0 stop");
  EXPECT_EQ(lines[at + 4], "sound 0 bgm12.ogg");
  EXPECT_EQ(lines[at + 5], "screen CBGMMode 0");
  EXPECT_EQ(lines[at + 6], "title left");
  plat::Picture room;
  ASSERT_TRUE(plat::ReadPng(r.dir + "/room.png", &room));
  // All in order is lit (its active image); the background elsewhere.
  const uint32_t back = kRoomBack.b | kRoomBack.g << 8 | kRoomBack.r << 16;
  EXPECT_EQ(room.pixels[700 * 1280 + 1200] & 0xFFFFFF, back);
  EXPECT_TRUE(ShowsOver(room, 171, 224, kRoomBack, BgmImageColour(0, 2)));
  KeepCapture(r.dir + "/room.png", "zor_music_room.png");
  std::filesystem::remove_all(r.dir);
}

TEST(RoomsHeadlessRun, AMissingTrackIsToldAndAllInOrderGoesOnToTheNextWithEveryFadeStepWritten) {
  // The music archive holds only the story's music; "bgm03" is nowhere. In all-in-order mode
  // "bgm02" plays, "bgm03" is told missing and counts as ended, and "bgm04" plays until the
  // player leaves.
  const std::string script =
      "::START\r\nskipped\r\nbgmon(\"bgm12\")\r\nfloat(5)\r\ntitle(\"left\")\r\npause\r\n::END\r\n";
  const std::string timeline = "6000 move " + Centre(0) + "\n6050 click " + Centre(0) + "\n6300 move " + Centre(5) +
                               "\n6350 click " + Centre(5) + "\n6500 move 640 700\n9400 rclick 640 700\n12000 quit\n";
  GameRun r = RunGame("music_room_missing", script, timeline, [](const std::string& dir) {
    WriteFileBytes(dir + "/grp/bgmm_bk.bmp", WriteLogoBmp(kRoomBack));
    WriteFileBytes(dir + "/grp/bgmm_cp.abm", WriteBgmChips());
    WriteFileBytes(dir + "/grp/bgmm000.abm", WriteBgmTracks());
    std::filesystem::create_directories(dir + "/bgm");
    WriteHostFile(dir + "/bgm/bgm02.ogg", Track(1.0, 300));
    WriteHostFile(dir + "/bgm/bgm04.ogg", Track(1.0, 400));
    WriteArchiveFile(dir + "/BGM.QVA", {{"bgm12.ogg", Track(3.0, 150)}});
  });
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  std::vector<std::string> lines;
  for (const std::string& l : Lines(r.transcript, ""))
    if (l.rfind("sound 0 ", 0) == 0 || l.rfind("screen CBGMMode", 0) == 0 || l.rfind("box ", 0) == 0)
      lines.push_back(l);
  // Every start reports the player's music attenuation s; each of the seven steps of a fade out
  // of the room (the game's music on entry, the room's track on leaving) reports its own.
  ASSERT_GE(lines.size(), 2u) << r.transcript;
  ASSERT_EQ(lines[1].rfind("sound 0 atten ", 0), 0u) << r.transcript;
  const int s = std::stoi(lines[1].substr(14));
  const std::string start = "sound 0 atten " + std::to_string(s);
  std::vector<std::string> fade;
  for (int k = 31; k <= 223; k += 32) fade.push_back("sound 0 atten " + std::to_string(s + (100 - s) * k / 255));
  std::vector<std::string> want = {"sound 0 bgm12.ogg", start, "screen CBGMMode open"};
  want.insert(want.end(), fade.begin(), fade.end());
  for (const std::string& l :
       {std::string("sound 0 stop"), std::string("sound 0 bgm02.ogg"), start, std::string("sound 0 stop"),
        Utf8(u8"box 警告 | 「 bgm03 」　サウンドファイルオープンに失敗しました。"), std::string("sound 0 bgm04.ogg"), start})
    want.push_back(l);
  want.insert(want.end(), fade.begin(), fade.end());
  for (const std::string& l : {std::string("sound 0 stop"), std::string("sound 0 bgm12.ogg"), start,
                               std::string("screen CBGMMode 0")})
    want.push_back(l);
  EXPECT_EQ(lines, want) << r.transcript;
  std::filesystem::remove_all(r.dir);
}

TEST(RoomsHeadlessRun, TheStatusScreenAnimatesToTheScriptsValuesAndOkCommitsThem) {
  // The status screen from its per-event variables (argument 2), after the game's end; then the
  // story tells whether the values came back as seen.
  std::string script = "::START\r\nskipped\r\nvar%iGameEnd,%iTisk_01,%iTisk_02,%iMerok_01,%iPashel_03,%iPashel_04,%iPashel_05,%iKelto_00\r\n";
  script += "%iGameEnd=1\r\n";
  for (const char* n : {"iTisk", "iMerok", "iPashel", "iDovrai", "iKelto"})
    script += std::string("var%") + n + "_prm,%" + n + "_prm_o\r\n%" + n + "_prm=0\r\n%" + n + "_prm_o=1\r\n";
  script += "%iTisk_01=1\r\n%iTisk_02=1\r\n%iMerok_01=1\r\n%iPashel_03=1\r\n%iPashel_04=1\r\n%iPashel_05=1\r\n";
  script += "%iKelto_00=5\r\nfloat(10,2)\r\n^if(%iDovrai_prm_o==6)\r\ntitle(\"committed\")\r\n^endi\r\npause\r\n::END\r\n";
  // Open by 4 s; the fade-in and about a hundred 34-ms stage ticks take under 4 s more.
  const std::string timeline =
      "9000 move 517 559\n9500 capture CAPDIR/status.png\n9600 click 517 559\n11000 quit\n";
  GameRun r = RunGame("status_screen", script, timeline, [](const std::string& dir) {
    WriteFileBytes(dir + "/grp/sti_bk00.bmp", WriteLogoBmp({20, 20, 20, 0}));
    WriteFileBytes(dir + "/grp/sti_bk01.bmp", WriteLogoBmp(kStatusBack));
    WriteFileBytes(dir + "/grp/sti_cp.abm", WriteStigmaChips());
    WriteFileBytes(dir + "/grp/k_dwn00.msk", WriteStigmaMask());
    WriteFileBytes(dir + "/grp/eff101a.abm", WriteStigmaGlow());
  });
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_NE(r.transcript.find("screen CStigmaMode open\nscreen CStigmaMode 0\ntitle committed\n"), std::string::npos)
      << r.transcript;
  plat::Picture status;
  ASSERT_TRUE(plat::ReadPng(r.dir + "/status.png", &status));
  // Each gauge at its new state: 2, 1, 3, their sum 6, and 5 for gauge 5; OK hovered.
  EXPECT_TRUE(ShowsOver(status, 160, 450, kStatusBack, StigmaStateColour(0, 2)));
  EXPECT_TRUE(ShowsOver(status, 330, 420, kStatusBack, StigmaStateColour(1, 1)));
  EXPECT_TRUE(ShowsOver(status, 450, 445, kStatusBack, StigmaStateColour(2, 3)));
  EXPECT_TRUE(ShowsOver(status, 700, 300, kStatusBack, StigmaStateColour(3, 6)));
  EXPECT_TRUE(ShowsOver(status, 480, 550, kStatusBack, StigmaOkColour(1)));
  KeepCapture(r.dir + "/status.png", "zor_status_screen.png");
  std::filesystem::remove_all(r.dir);
}

}  // namespace
