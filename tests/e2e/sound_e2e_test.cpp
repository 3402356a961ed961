// The real binary plays sound for its scripts on the null device: music looping and once, effects
// in their three modes, a fade-out that holds the script (the attenuation at every step), voices
// at their speakers' volumes, what plays while the player skips, and the messages for a missing
// file and a name too long, all in the transcript's sound lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/png_writer.h"
#include "tests/support/arc_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/save_writer.h"
#include "tests/support/script_writer.h"
#include "tests/support/sound_writer.h"
#include "tests/support/text.h"

namespace {

using zor_test::Utf8;

struct GameRun {
  zor_test::ProcessResult result;
  std::string transcript;
  std::string dir;
};

std::vector<uint8_t> Ogg(double seconds, int rate, int channels) {
  const int frames = static_cast<int>(seconds * rate);
  return zor_test::WriteOgg(zor_test::Tone(frames, rate, channels, 440), rate, channels);
}

// What a run adds to the game folder: a movie, and files by their path in the folder (save\ data).
struct Extras {
  const zor_test::MovieSpec* movie = nullptr;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> files;
};

GameRun RunGame(const std::vector<std::u8string>& lines, std::string timeline, const std::string& maxMs,
                const Extras& extras = {}) {
  const std::string dir = zor_test::MakeTempFolder("sound");
  if (extras.movie && !zor_test::WriteTestMovie(dir + "/op.avi", *extras.movie)) return {};
  for (size_t at; (at = timeline.find("%DIR%")) != std::string::npos;) timeline.replace(at, 5, dir);
  std::vector<std::u8string> all = {u8"::START", u8"%dbg=1"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.emplace_back(u8"pause");
  all.emplace_back(u8"::END");
  EXPECT_TRUE(zor_test::WriteScriptTxt(dir, "START", zor_test::ScriptText(all)));
  for (const char* d : {"bgm", "se", "cv", "save"}) std::filesystem::create_directories(dir + "/" + d);
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/bgm/bgm01.ogg", Ogg(3.0, 44100, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/bgm/bgm02.ogg", Ogg(0.5, 44100, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/se/hit.ogg", Ogg(0.5, 22050, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/se/" + std::string(27, 'q') + ".ogg", Ogg(0.5, 22050, 2)));
  for (const char* voice : {"ga001", "da001", "xx001"})
    EXPECT_TRUE(zor_test::WriteHostFile(dir + "/cv/" + voice + ".ogg", Ogg(0.5, 44100, 1)));
  // The effects archive: a file found neither loose nor in it is reported.
  EXPECT_TRUE(zor_test::WriteArchiveFile(dir + "/SE.QVA", {{"door.ogg", Ogg(0.5, 22050, 2)}}));
  for (const auto& [path, bytes] : extras.files) EXPECT_TRUE(zor_test::WriteHostFile(dir + "/" + path, bytes));
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::ofstream(dir + "/timeline.txt") << timeline;
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  GameRun r;
  r.result = zor_test::RunProcess(
      {"timeout", "-k", "5", "60", dir + "/zor"},
      {{"ZOR_PLATFORM", "headless"}, {"ZOR_TIMELINE", dir + "/timeline.txt"}, {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
       {"ZOR_MAX_MS", maxMs}, {"XDG_RUNTIME_DIR", dir}, {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  // Without the game screens' lines (the brand logo ends at once without its pictures).
  r.transcript = zor_test::ReadStoryTranscript(dir + "/transcript.txt");
  r.dir = dir;
  return r;
}

// The settings of these runs: music at attenuation 10, effects 30, voices 40; the speaker of
// "ga" (7) at 20, of "da" (2) at 50, any other voice (127) at 0.
zor_test::SystemDatValues Settings() {
  zor_test::SystemDatValues v;
  v.head[zor_test::SystemDatValues::kBgmAtten] = 10;
  v.head[zor_test::SystemDatValues::kSeAtten] = 30;
  v.head[zor_test::SystemDatValues::kVoiceAtten] = 40;
  v.voiceAtten[7] = 20;
  v.voiceAtten[2] = 50;
  v.voiceAtten[127] = 0;
  return v;
}
Extras WithSettings(const zor_test::SystemDatValues& v) {
  Extras e;
  e.files.push_back({"save/system.dat", zor_test::SystemDatBytes(v)});
  return e;
}

// The transcript without its attenuation lines, for runs about what starts and stops.
std::string WithoutAtten(const std::string& transcript) {
  std::string out;
  std::istringstream in(transcript);
  for (std::string l; std::getline(in, l);)
    if (!(l.rfind("sound ", 0) == 0 && l.find(" atten ") != std::string::npos)) out += l + "\n";
  return out;
}

// The transcript's lines, one string each.
std::vector<std::string> Lines(const std::string& transcript) {
  std::vector<std::string> out;
  std::istringstream in(transcript);
  for (std::string l; std::getline(in, l);) out.push_back(l);
  return out;
}

// The script marks its progress with window titles, which the transcript shows.
std::string Title(const std::string& text) { return "title " + text + "\n"; }

TEST(SoundRun, MusicEffectsVoicesAndFadesAppearInTheTranscript) {
  const std::string q27(27, 'q');
  GameRun r = RunGame({u8"bgmon(\"bgm01\",0)", u8"seon(\"hit\",0,2)", u8"seon(\"hit\",1,0)", u8"title(\"waited\")",
                   u8"cvon(\"ga001\")", u8"bgmoff(0,0)", u8"title(\"faded\")", u8"bgmon(\"bgm02\",1)",
                   u8"wait(1500)", u8"seon(\"door2\",0,0)",
                   std::u8string(u8"seon(\"") + std::u8string(q27.begin(), q27.end()) + u8"Z\",0,1)", u8"title(\"end\")"},
                  "", "8000");
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(WithoutAtten(r.transcript),
            "title Halvenmoor\n"
            "sound 0 bgm01.ogg\n"
            "sound 5 hit.ogg\n"
            "sound 5 stop\n"
            "sound 3 hit.ogg\n"
            "sound 3 stop\n" +
                Title("waited") +
                "sound 2 ga001.ogg\n"
                "sound 2 stop\n"
                "sound 0 stop\n" +
                Title("faded") +
                "sound 0 bgm02.ogg\n"
                "sound 0 stop\n" +
                Utf8(u8"box 警告 | 「 door2 」　サウンドファイルオープンに失敗しました。\n") +
                Utf8(u8"box ZOR | ファイル名の指定が長すぎます\\n「 ") + q27 + Utf8(u8"Z 」\n") + "sound 4 " + q27 + ".ogg\n" +
                Title("end") + "sound 4 stop\n" + "exit 0\n")
      << r.transcript;
}

TEST(SoundRun, AnAviCoversTheWindowUntilAClick) {
  zor_test::MovieSpec spec;
  spec.width = 160;
  spec.height = 90;
  spec.seconds = 3.0;
  spec.format = "avi";
  spec.videoCodec = "mjpeg";
  spec.audioCodec = "pcm_s16le";
  if (!zor_test::ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  GameRun r = RunGame({u8"mode(1)", u8"bgmon(\"bgm01\",0)", u8"avi(\"op\")", u8"title(\"clicked\")"},
                      "2800 capture %DIR%/during.png\n3000 click 640 360\n3300 capture %DIR%/after.png\n", "5000",
                      Extras{&spec, {}});
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  // The script waits for the click, which stops the movie.
  EXPECT_EQ(r.transcript, "title Halvenmoor\nsound 0 bgm01.ogg\nsound 0 atten 60\n" + Title("clicked") + "exit 0\n");
  plat::Picture during, after;
  ASSERT_TRUE(plat::ReadPng(r.dir + "/during.png", &during));
  ASSERT_TRUE(plat::ReadPng(r.dir + "/after.png", &after));
  auto level = [](const plat::Picture& p, int x, int y) {
    const uint32_t px = p.pixels[static_cast<size_t>(y) * p.width + x];
    return static_cast<int>((px & 0xFF) + (px >> 8 & 0xFF) + (px >> 16 & 0xFF)) / 3;
  };
  // A movie frame, the same grey from corner to corner; after the click the game's black picture.
  const int grey = level(during, during.width / 2, during.height / 2);
  EXPECT_GT(grey, 8);
  for (auto [x, y] : {std::pair{0, 0}, {during.width - 1, during.height - 1}})
    EXPECT_NEAR(level(during, x, y), grey, 6);
  EXPECT_EQ(level(after, after.width / 2, after.height / 2), 0);
}

TEST(SoundRun, MusicLoopsOrPlaysOnceAndStopsAtOnce) {
  // The half-second bgm02 looping plays on for 2.5 s; asked again by its name it goes on as it
  // is; with its extension it starts again, once, and ends by itself. bgmoff(1) stops at once.
  GameRun r = RunGame({u8"bgmon(\"bgm02\",0)", u8"wait(2500)", u8"bgmon(\"bgm02\",1)", u8"title(\"looped\")",
                       u8"bgmon(\"bgm02.ogg\",1)", u8"wait(2000)", u8"title(\"once\")", u8"bgmon(\"bgm01\",0)",
                       u8"bgmoff(1,0)", u8"title(\"end\")"},
                      "", "9000", WithSettings(Settings()));
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, "title Halvenmoor\n"
                          "sound 0 bgm02.ogg\nsound 0 atten 10\n" +
                              Title("looped") + "sound 0 stop\nsound 0 bgm02.ogg\nsound 0 atten 10\nsound 0 stop\n" +
                              Title("once") + "sound 0 bgm01.ogg\nsound 0 atten 10\nsound 0 stop\n" + Title("end") +
                              "exit 0\n")
      << r.transcript;
}

TEST(SoundRun, VoicesPlayAtTheirSpeakersVolumes) {
  // v + (100 - v) * s / 100 with the voices at v = 40: speaker 7 at 20, speaker 2 at 50, 127 at 0.
  // Each half-second voice plays out (at the second after it) before the next.
  GameRun r = RunGame({u8"cvon(\"ga001\")", u8"wait(1500)", u8"cvon(\"da001\")", u8"wait(1500)", u8"cvon(\"xx001\")",
                       u8"wait(1500)", u8"title(\"end\")"},
                      "", "9000", WithSettings(Settings()));
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript,
            "title Halvenmoor\n"
            "sound 2 ga001.ogg\nsound 2 atten 52\nsound 2 stop\n"
            "sound 2 da001.ogg\nsound 2 atten 70\nsound 2 stop\n"
            "sound 2 xx001.ogg\nsound 2 atten 40\nsound 2 stop\n" +
                Title("end") + "exit 0\n")
      << r.transcript;
}

TEST(SoundRun, EffectsPlayOnceWaitedForOrLooping) {
  // Mode 0 on slot 2 plays out by itself; mode 1 holds the script until it ends; mode 2 on slot 0
  // plays on (past its half second) until seoff.
  GameRun r = RunGame({u8"seon(\"hit\",0,2)", u8"wait(1500)", u8"title(\"once\")", u8"seon(\"hit\",1,7)",
                       u8"title(\"waited\")", u8"seon(\"hit\",2,0)", u8"wait(2500)", u8"title(\"looped\")", u8"seoff(0)",
                       u8"title(\"end\")"},
                      "", "10000", WithSettings(Settings()));
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, "title Halvenmoor\n"
                          "sound 5 hit.ogg\nsound 5 atten 30\nsound 5 stop\n" +
                              Title("once") + "sound 3 hit.ogg\nsound 3 atten 30\nsound 3 stop\n" + Title("waited") +
                              "sound 3 hit.ogg\nsound 3 atten 30\n" + Title("looped") + "sound 3 stop\n" + Title("end") +
                              "exit 0\n")
      << r.transcript;
}

TEST(SoundRun, AFadedBgmoffRaisesTheAttenuationEveryStepThenTheScriptGoesOn) {
  GameRun r = RunGame({u8"bgmon(\"bgm01\",0)", u8"wait(500)", u8"bgmoff(0,0)", u8"title(\"faded\")"}, "", "6000",
                      WithSettings(Settings()));
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  const std::vector<std::string> lines = Lines(r.transcript);
  ASSERT_GE(lines.size(), 6u) << r.transcript;
  EXPECT_EQ(lines[1], "sound 0 bgm01.ogg");
  EXPECT_EQ(lines[2], "sound 0 atten 10");
  // From 10 by 90 over 1200 ms: one line per 33-ms step, each 90 * elapsed / 1200 above 10.
  std::vector<int> steps;
  size_t i = 3;
  for (; i < lines.size() && lines[i].rfind("sound 0 atten ", 0) == 0; ++i) steps.push_back(std::stoi(lines[i].substr(14)));
  ASSERT_GE(steps.size(), 34u) << r.transcript;
  EXPECT_LE(steps.size(), 37u) << r.transcript;
  for (size_t k = 1; k < steps.size(); ++k) {
    EXPECT_GE(steps[k] - steps[k - 1], 2) << k << "\n" << r.transcript;
    EXPECT_LE(steps[k] - steps[k - 1], 3) << k << "\n" << r.transcript;
  }
  EXPECT_LE(steps.front(), 13);
  EXPECT_GE(steps.back(), 96);
  EXPECT_LT(steps.back(), 100);
  // The fade's end stops the music, and only then does the script go on.
  ASSERT_EQ(lines.size(), i + 3) << r.transcript;
  EXPECT_EQ(lines[i], "sound 0 stop");
  EXPECT_EQ(lines[i + 1], "title faded");
}

// A message window for text pages; a click or Ctrl moves them on in script mode 1.
const std::vector<std::u8string> kWindow = {u8"mode(1)", u8"wnd(1)", u8"wnd(0,POS,100,440)", u8"wnd(0,SIZE,1080,260)",
                                            u8"wnd(0,TXT,40,30,8,0,6,24)", u8"fnt(24,0xFFFFFF,2,0)"};

// The window, the lines, and a choice that holds the story (a skip stops at a choice).
std::vector<std::u8string> Story(std::initializer_list<const char8_t*> lines) {
  std::vector<std::u8string> l = kWindow;
  for (const char8_t* line : lines) l.emplace_back(line);
  l.emplace_back(u8"「よん」");
  l.emplace_back(u8"/はい/いいえ//");
  return l;
}

// Ctrl is held from the first page on: music still starts, but no effect does, and no voice
// either (the player skips even text not read before).
TEST(SoundRun, WhileSkippingEffectsAndVoicesAreSilentButMusicPlays) {
  zor_test::SystemDatValues v = Settings();
  v.head[zor_test::SystemDatValues::kSkipReadOnly] = 0;
  GameRun r = RunGame(Story({u8"「いち」", u8"", u8"bgmon(\"bgm01\",0)", u8"cvon(\"ga001\")", u8"seon(\"hit\",0,2)", u8"「に」",
                             u8"", u8"cvon(\"ga001\")", u8"seon(\"hit\",1,0)", u8"「さん」", u8"", u8"title(\"end\")"}),
                      "4000 key down 0x1D\n4300 key up 0x1D\n", "8000", WithSettings(v));
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  EXPECT_EQ(r.transcript, Utf8(u8"title Halvenmoor\n"
                               u8"text  | 「いち」\n"
                               u8"sound 0 bgm01.ogg\n"
                               u8"sound 0 atten 10\n"
                               u8"text  | 「に」\n"
                               u8"text  | 「さん」\n"
                               u8"title end\n"
                               u8"text  | 「よん」\n"
                               u8"choices はい | いいえ\n"
                               u8"exit 0\n"))
      << r.transcript;
}

// Skipping only what was read before: the voice of the first unread text plays, though the
// skip is still on when it is asked for; the voice of read text does not, nor does any effect.
TEST(SoundRun, SkippingReadTextPlaysOnlyTheVoiceOfTextReadForTheFirstTime) {
  Extras e = WithSettings(Settings());
  e.files.push_back({"save/readal.dat", zor_test::ReadalDatBytes({{"START,START,", 1000}})});
  GameRun r = RunGame(Story({u8"「いち」", u8"", u8"cvon(\"ga001\")", u8"seon(\"hit\",0,2)", u8"「に」", u8"", u8"^go(.NEW)",
                             u8"::NEW", u8"cvon(\"da001\")", u8"seon(\"hit\",0,2)", u8"「さん」", u8"", u8"title(\"end\")"}),
                      "4000 key down 0x1D\n4300 key up 0x1D\n", "8000", e);
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  // The unread page waits for the player.
  EXPECT_EQ(r.transcript, Utf8(u8"title Halvenmoor\n"
                               u8"text  | 「いち」\n"
                               u8"text  | 「に」\n"
                               u8"sound 2 da001.ogg\n"
                               u8"sound 2 atten 70\n"
                               u8"text  | 「さん」\n"
                               u8"sound 2 stop\n"
                               u8"exit 0\n"))
      << r.transcript;
}

}  // namespace
