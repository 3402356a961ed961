// The real binary plays sound for its scripts on the null device: music looping and once, an
// effect that the script waits for, a fade-out that holds the script, a voice, and the messages for a missing file and a name too long, all in the
// transcript's sound lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/support/arc_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/run_process.h"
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

GameRun RunGame(const std::vector<std::u8string>& lines, std::string timeline, const std::string& maxMs,
                const zor_test::MovieSpec* movie = nullptr) {
  const std::string dir = zor_test::MakeTempFolder("sound");
  if (movie && !zor_test::WriteTestMovie(dir + "/op.avi", *movie)) return {};
  for (size_t at; (at = timeline.find("%DIR%")) != std::string::npos;) timeline.replace(at, 5, dir);
  std::vector<std::u8string> all = {u8"::START", u8"%dbg=1"};
  all.insert(all.end(), lines.begin(), lines.end());
  all.emplace_back(u8"pause");
  all.emplace_back(u8"::END");
  EXPECT_TRUE(zor_test::WriteScriptTxt(dir, "START", zor_test::ScriptText(all)));
  for (const char* d : {"bgm", "se", "cv"}) std::filesystem::create_directories(dir + "/" + d);
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/bgm/bgm01.ogg", Ogg(3.0, 44100, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/bgm/bgm02.ogg", Ogg(0.5, 44100, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/se/hit.ogg", Ogg(0.5, 22050, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/se/" + std::string(27, 'q') + ".ogg", Ogg(0.5, 22050, 2)));
  EXPECT_TRUE(zor_test::WriteHostFile(dir + "/cv/ga001.ogg", Ogg(0.5, 44100, 1)));
  // The effects archive: a file found neither loose nor in it is reported.
  EXPECT_TRUE(zor_test::WriteArchiveFile(dir + "/SE.QVA", {{"door.ogg", Ogg(0.5, 22050, 2)}}));
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  std::ofstream(dir + "/timeline.txt") << timeline;
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  GameRun r;
  r.result = zor_test::RunProcess(
      {"timeout", "-k", "5", "60", dir + "/zor"},
      {{"ZOR_PLATFORM", "headless"}, {"ZOR_TIMELINE", dir + "/timeline.txt"}, {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
       {"ZOR_MAX_MS", maxMs}, {"XDG_RUNTIME_DIR", dir}, {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  // The brand logo's screen lines (it ends at once without its pictures) are not the story's.
  const std::string written = zor_test::ReadTextFile(dir + "/transcript.txt");
  for (size_t at = 0; at < written.size();) {
    size_t end = written.find('\n', at);
    end = end == std::string::npos ? written.size() : end + 1;
    if (written.compare(at, 7, "screen ") != 0) r.transcript += written.substr(at, end - at);
    at = end;
  }
  r.dir = dir;
  return r;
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
  EXPECT_EQ(r.transcript,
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
                      &spec);
  EXPECT_EQ(r.result.status, 0) << r.result.output;
  // The script waits for the click, which stops the movie.
  EXPECT_EQ(r.transcript, "title Halvenmoor\nsound 0 bgm01.ogg\n" + Title("clicked") + "exit 0\n");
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

}  // namespace
