// The real binary plays the movies of the common kinds a game's maker exports (an MPEG-1 program
// stream, an H.264 MP4, a WebM) from their first picture to their end; and a movie file that
// names other files (a list of parts, a playlist, an image sequence, an MP4 whose tracks refer
// to a file beside it) gets the game's error box, opens nothing but itself, and the story goes on.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/support/hostile_movies.h"
#include "tests/support/movie_writer.h"
#include "tests/support/open_watch.h"
#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"
#include "tests/support/sound_writer.h"
#include "tests/support/text.h"

namespace {

// The grey level at a point of a capture (the movie's frames are grey, coding their index).
int LevelAt(const plat::Picture& pic, int x, int y) {
  const uint32_t p = pic.pixels[static_cast<size_t>(y) * pic.width + x];
  return static_cast<int>(((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3);
}

class MovieKinds : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!zor_test::ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    dir_ = zor_test::MakeTempFolder("moviekinds");
    ASSERT_FALSE(dir_.empty());
    std::filesystem::create_directories(dir_ + "/movie");
  }
  void TearDown() override {
    std::error_code ec;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
  }
  // Runs the story "movie(name) / title(after)" with the timeline; the story's transcript.
  std::string Run(const std::string& movieArgs, const std::string& timeline) {
    const std::u8string movie = u8"movie(\"" + std::u8string(movieArgs.begin(), movieArgs.end()) + u8")";
    EXPECT_TRUE(zor_test::WriteScriptTxt(
        dir_, "START", zor_test::ScriptText({u8"::START", u8"%dbg=1", movie, u8"title(\"after\")", u8"pause", u8"::END"})));
    const zor_test::ProcessResult res = zor_test::RunHeadlessGame(ZOR_BINARY, dir_, timeline, {{"ZOR_MAX_MS", "6000"}});
    EXPECT_EQ(res.status, 0) << res.output;
    return zor_test::ReadStoryTranscript(dir_ + "/transcript.txt");
  }
  std::string dir_;
};

TEST_F(MovieKinds, AnMpegAnMp4AndAWebmPlayFromTheirFirstPictureToTheirEnd) {
  // The frames code the indices 4 to 63: the first picture is not the game's black.
  constexpr int kFirst = 4;
  for (const char* ext : {"mpg", "mp4", "webm"}) {
    SCOPED_TRACE(ext);
    const std::string name = std::string("OPENING.") + ext;
    zor_test::MovieSpec settings = zor_test::MovieOfKind(ext);
    settings.firstIndex = kFirst;
    ASSERT_TRUE(zor_test::WriteTestMovie(dir_ + "/movie/" + name, settings));
    // The movie starts some 2.6 s into the run (the player's worker is started and parked first)
    // and plays two seconds: captured every 10 ms about its start, and once late in it.
    constexpr int kLate = 4200;
    std::vector<int> times;
    for (int ms = 2400; ms <= 2900; ms += 10) times.push_back(ms);
    times.push_back(kLate);
    std::string timeline;
    for (int ms : times) timeline += std::to_string(ms) + " capture " + dir_ + "/at" + std::to_string(ms) + ".png\n";
    const std::string transcript = Run(name + "\",320,180", timeline);
    EXPECT_EQ(transcript, "title Halvenmoor\nmovie " + name + "\nmovie end\ntitle after\nexit 0\n");
    // The first capture that shows the movie shows its first picture (which the window's first
    // paint, just after the story starts, erases and the movie screen puts back), over the movie's
    // rectangle only; the late one the picture of its time since then, within two frames.
    int start = -1;
    for (int ms : times) {
      plat::Picture pic;
      ASSERT_TRUE(plat::ReadPng(dir_ + "/at" + std::to_string(ms) + ".png", &pic)) << ms;
      EXPECT_EQ(LevelAt(pic, 319, 270), 0) << ms;
      EXPECT_EQ(LevelAt(pic, 640, 270), 0) << ms;
      const int index = zor_test::FrameIndexOfLevel(LevelAt(pic, 480, 270));
      if (ms == kLate) {
        ASSERT_GE(start, 0) << "the movie was seen";
        EXPECT_NEAR(index, kFirst + (kLate - start) * 30 / 1000, 2) << "started at " << start;
      } else if (start < 0 && LevelAt(pic, 480, 270) > 0) {
        start = ms;
        EXPECT_EQ(index, kFirst) << ms;
        EXPECT_EQ(LevelAt(pic, 320, 180), LevelAt(pic, 639, 359)) << ms;
      }
    }
  }
}

TEST_F(MovieKinds, AMovieFileThatNamesOtherFilesGetsTheErrorBoxAndOpensNothingElse) {
  const std::vector<zor_test::HostileMovie> cases = zor_test::HostileMovies(dir_);
  ASSERT_FALSE(cases.empty());
  const std::string error = zor_test::Utf8(u8"box ZOR | ムービーの読み込みエラーです。\\n");
  for (const zor_test::HostileMovie& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    std::filesystem::remove_all(dir_ + "/movie", ec);
    std::filesystem::create_directories(dir_ + "/movie");
    ASSERT_TRUE(zor_test::WriteHostileMovie(c, dir_ + "/movie"));
    zor_test::OpenWatch watch(dir_ + "/movie");
    ASSERT_TRUE(watch.Ready());
    const std::string transcript = Run(c.name + "\",0,0", "");
    std::set<std::string> opened = watch.Opened();
    opened.erase(c.name);
    EXPECT_EQ(opened, std::set<std::string>{});
    // The box names the file as the player was given it; the story goes on after it.
    const size_t at = transcript.find(error);
    if (at == std::string::npos) {
      ADD_FAILURE() << "no error box: " << transcript;
      continue;
    }
    const size_t lineEnd = transcript.find('\n', at);
    const std::string line = transcript.substr(at, lineEnd - at);
    EXPECT_TRUE(line.ends_with("\\movie\\" + c.name)) << line;
    EXPECT_EQ(transcript.substr(0, at), "title Halvenmoor\n");
    EXPECT_EQ(transcript.substr(lineEnd + 1), "title after\nexit 0\n");
  }
}

}  // namespace
