// The real binary plays the story's movies on the headless back end: a movie shown at its place
// over the game's picture until its end, another ended by the cancel input, each with its
// transcript lines, and the story going on after each.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/png_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"

namespace {

// The movie's colour, as R, G, B; decoding through YUV moves it by a few levels.
constexpr int kR = 0x20, kG = 0x80, kB = 0xE0;

bool NearColour(uint32_t p) {
  const int b = p & 0xFF, g = p >> 8 & 0xFF, r = p >> 16 & 0xFF;
  return std::abs(r - kR) <= 8 && std::abs(g - kG) <= 8 && std::abs(b - kB) <= 8;
}

TEST(MovieRun, AMovieAtItsPlaceThenOneCancelledEachWithItsTranscriptLines) {
  if (!zor_test::ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const std::string dir = zor_test::MakeTempFolder("movie");
  std::filesystem::create_directories(dir + "/movie");
  zor_test::MovieSpec opening;
  opening.seconds = 1.0;
  opening.colour = "0x2080E0";
  ASSERT_TRUE(zor_test::WriteTestMovie(dir + "/movie/OPENING.wmv", opening));
  zor_test::MovieSpec longer;
  longer.seconds = 5.0;  // it would end after the run's end
  longer.width = 640;
  longer.height = 360;
  ASSERT_TRUE(zor_test::WriteTestMovie(dir + "/movie/long.wmv", longer));
  ASSERT_TRUE(zor_test::WriteScriptTxt(
      dir, "START",
      zor_test::ScriptText({u8"::START", u8"%dbg=1", u8"movie(\"OPENING\",320,180)", u8"title(\"played\")", u8"movie(\"long\",0,0)",
                            u8"title(\"cancelled\")", u8"pause", u8"::END"})));
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
  // Start-up takes two and a half seconds (the sound threads start 100 ms apart, the movie
  // player's worker is started and parked): the first movie plays from then for a second, the
  // second is cancelled with the right button. A close request while a movie plays is refused
  // without a question.
  std::ofstream(dir + "/timeline.txt") << "2900 close\n3000 capture " << dir << "/during.png\n"
                                       << "4500 rclick 640 360\n";
  std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
  const char* asan = std::getenv("ASAN_OPTIONS");
  zor_test::ProcessResult res = zor_test::RunProcess(
      {"timeout", "-k", "5", "60", dir + "/zor"},
      {{"ZOR_PLATFORM", "headless"}, {"ZOR_TIMELINE", dir + "/timeline.txt"}, {"ZOR_TRANSCRIPT", dir + "/transcript.txt"},
       {"ZOR_MAX_MS", "7000"}, {"XDG_RUNTIME_DIR", dir}, {"ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=1"}});
  EXPECT_EQ(res.status, 0) << res.output;
  EXPECT_EQ(zor_test::ReadStoryTranscript(dir + "/transcript.txt"),
            "title Halvenmoor\n"
            "movie OPENING.wmv\n"
            "movie end\n"
            "title played\n"
            "movie long.wmv\n"
            "movie end\n"
            "title cancelled\n"
            "exit 0\n");
  // The movie's colour covers its rectangle exactly; the game's black picture lies around it.
  plat::Picture pic;
  ASSERT_TRUE(plat::ReadPng(dir + "/during.png", &pic));
  ASSERT_EQ(pic.width, 1280);
  auto at = [&](int x, int y) { return pic.pixels[static_cast<size_t>(y) * pic.width + x] & 0xFFFFFF; };
  for (auto [x, y] : {std::pair{320, 180}, {639, 180}, {320, 359}, {639, 359}, {480, 270}})
    EXPECT_TRUE(NearColour(at(x, y))) << x << "," << y << ": " << std::hex << at(x, y);
  for (auto [x, y] : {std::pair{319, 270}, {640, 270}, {480, 179}, {480, 360}, {0, 0}, {1279, 719}})
    EXPECT_EQ(at(x, y), 0u) << x << "," << y;
}

}  // namespace
