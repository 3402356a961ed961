// The real binary on the SDL back end under Xvfb plays a movie in window mode, of the kinds games
// ship most (a WMV, an H.264 MP4, an MPEG-1 program stream): a screenshot taken while it plays
// shows the movie's colour over its rectangle of the client area and the game's black picture
// around it; the right button ends it and the story goes on. Skipped where Xvfb or ffmpeg is not
// installed.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/png_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/run_process.h"
#include "tests/support/script_writer.h"
#include "tests/support/xvfb_run.h"

namespace {

TEST(XvfbMovie, AMovieShownInWindowModeWithTheGamePictureAroundIt) {
  if (std::string tool = zor_test::MissingDisplayTool({"ffmpeg"}); !tool.empty()) GTEST_SKIP() << tool << " is not installed";
  constexpr int kMenu = 19;
  constexpr int kR = 0x20, kG = 0x80, kB = 0xE0;
  for (const char* ext : {"wmv", "mp4", "mpg"}) {
    SCOPED_TRACE(ext);
    const std::string dir = zor_test::MakeTempFolder("xvfbmovie");
    const std::string shot = dir + "/shot.png";
    std::filesystem::create_directories(dir + "/movie");
    zor_test::MovieSpec settings = zor_test::MovieOfKind(ext);
    settings.colour = "0x2080E0";
    settings.seconds = 40.0;  // long enough for a slow start; the test ends it
    settings.audio = false;
    ASSERT_TRUE(zor_test::WriteTestMovie(dir + "/movie/OPENING." + std::string(ext), settings));
    const std::string call = "movie(\"OPENING." + std::string(ext) + "\",320,180)";
    ASSERT_TRUE(zor_test::WriteScriptTxt(dir, "START",
                                         zor_test::ScriptText({u8"::START", u8"%dbg=1", std::u8string(call.begin(), call.end()),
                                                               u8"title(\"after\")", u8"pause", u8"::END"})));
    std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\r\nSubKey=Halvenmoor\r\n";
    std::filesystem::create_symlink(ZOR_BINARY, dir + "/zor");
    // Probed at the middle of the movie's rectangle (320, 180, 320 x 180) of the client area.
    const zor_test::XvfbRun run = zor_test::RunUnderXvfb(std::string(ZOR_SOURCE_DIR) + "/tools/xvfb_movie.sh", dir,
                                                         {shot, "480", "270", "2080E0"}, 150);
    if (!run.started) GTEST_SKIP() << "no display could be started: " << run.result.output;
    ASSERT_EQ(run.result.status, 0) << run.result.output;
    ASSERT_GE(run.width, 0) << run.result.output;
    const int w = run.width, h = run.height, x = run.x;
    int y = run.y;
    ASSERT_EQ(w, 1280);
    ASSERT_EQ(h, 720 + kMenu);
    y += kMenu;
    plat::Picture pic;
    ASSERT_TRUE(plat::ReadPng(shot, &pic));
    auto at = [&](int cx, int cy) { return pic.pixels[static_cast<size_t>(y + cy) * pic.width + x + cx] & 0xFFFFFF; };
    auto movie = [&](uint32_t p) {
      const int b = p & 0xFF, gr = p >> 8 & 0xFF, r = p >> 16 & 0xFF;
      return std::abs(r - kR) <= 8 && std::abs(gr - kG) <= 8 && std::abs(b - kB) <= 8;
    };
    // Sampled over the whole client area: the movie's colour exactly inside its rectangle.
    for (int cy = 0; cy < 720; cy += 9)
      for (int cx = 0; cx < 1280; cx += 11) {
        const bool inside = cx >= 320 && cx < 640 && cy >= 180 && cy < 360;
        if (inside) {
          ASSERT_TRUE(movie(at(cx, cy))) << cx << "," << cy << ": " << std::hex << at(cx, cy);
        } else {
          ASSERT_EQ(at(cx, cy), 0u) << cx << "," << cy;
        }
      }
    for (auto [cx, cy] : {std::pair{320, 180}, {639, 359}}) EXPECT_TRUE(movie(at(cx, cy))) << cx << "," << cy;
    for (auto [cx, cy] : {std::pair{319, 180}, {640, 359}, {320, 179}, {639, 360}})
      EXPECT_EQ(at(cx, cy), 0u) << cx << "," << cy;
    std::filesystem::remove_all(dir);
  }
}

}  // namespace
