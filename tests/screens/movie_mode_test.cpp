// The movie screen in a started program: a movie played over the game at its place with the game
// picture around it, its end and cancel ending the screen, the picture as found afterwards, the
// yes/no box refused while it plays, and the files it cannot play.
#include "app/CWindow.h"
#include "gfx/present_hooks.h"
#include "tests/screens/screens_fixture.h"
#include "tests/support/movie_writer.h"

namespace {

using namespace zor_test;

class MovieModeTest : public ScreensTest {
 protected:
  std::string Movie(const MovieSpec& spec, const std::string& name) {
    std::string path = dir / name;
    return WriteTestMovie(path, spec) ? path : "";
  }
  // A point of the window's picture in game coordinates.
  static uint32_t Shown(int x, int y) {
    plat::Picture pic = plat::headless::Presented();
    return pic.pixels[static_cast<size_t>(y + pic.height / 2 - 360) * pic.width + x + pic.width / 2 - 640] & 0xFFFFFF;
  }
  static int Grey(uint32_t p) { return ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3; }
};

TEST_F(MovieModeTest, AMoviePlaysAtItsPlaceOverTheGameToItsEnd) {
  MovieSpec spec;
  spec.seconds = 1.0;
  std::string path = Movie(spec, "small.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  Start();
  UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720);  // the game picture in the window
  PresentDirtyRect(nullptr, nullptr);
  // Probes while the movie plays: the frame of its time inside, the game picture around it.
  int probes = 0, inside = 0, around = 0, refused = 0, lastIndex = -1, forward = 0;
  plat::DWORD started = plat::GetTickCount();
  screensRec.onPump = [&] {
    plat::DWORD t = plat::GetTickCount() - started;
    if (t < 300 || t > 800 || (t / 100) == static_cast<plat::DWORD>(probes)) return;
    probes = static_cast<int>(t / 100);
    int index = FrameIndexOfLevel(Grey(Shown(100 + 160, 200 + 90)));
    inside += index > 0;
    forward += index >= lastIndex;
    lastIndex = index;
    around += Shown(99, 250) == (ScenePixel(99, 250) & 0xFFFFFF) && Shown(420, 250) == (ScenePixel(420, 250) & 0xFFFFFF);
    refused += zor->RunMsgMode(0) == 2;
  };
  g_GameCalls.screens->RunMovieMode(zor, path.c_str(), 100, 200);
  screensRec.onPump = nullptr;
  plat::DWORD took = plat::GetTickCount() - started;
  EXPECT_GE(took, 1000u);
  EXPECT_LT(took, 1500u);
  EXPECT_GE(probes, 5);
  EXPECT_EQ(inside, 5);
  EXPECT_EQ(forward, 5);
  EXPECT_EQ(around, 5);
  EXPECT_EQ(refused, 5) << "no yes/no box over a playing movie";
  // Afterwards the game picture is back where the movie was.
  EXPECT_EQ(Vs4At(260, 290), ScenePixel(260, 290));
  EXPECT_EQ(Shown(260, 290), ScenePixel(260, 290) & 0xFFFFFF);
  EXPECT_TRUE(plat::headless::Boxes().empty());
  // The screen can run again: the worker was parked between the movies.
  g_GameCalls.screens->RunMovieMode(zor, path.c_str(), 0, 0);
  EXPECT_GE(plat::GetTickCount() - started, 2000u);
}

TEST_F(MovieModeTest, CancelEndsTheMovie) {
  MovieSpec spec;
  spec.seconds = 3.0;
  spec.width = 1280;
  spec.height = 720;
  spec.audio = false;
  std::string path = Movie(spec, "full.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  Start();
  plat::DWORD started = plat::GetTickCount();
  Timeline("500 key down 0x39\n550 key up 0x39\n");  // from now
  g_GameCalls.screens->RunMovieMode(zor, path.c_str(), 0, 0);
  plat::DWORD took = plat::GetTickCount() - started;
  EXPECT_GE(took, 500u);
  EXPECT_LT(took, 800u);
  EXPECT_EQ(Vs4At(640, 360), ScenePixel(640, 360));
}

TEST_F(MovieModeTest, FilesItCannotPlayEndTheScreenAtOnce) {
  MovieSpec sound;
  sound.video = false;
  std::string noVideo = Movie(sound, "sound.wmv");
  if (noVideo.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  Start();
  plat::DWORD started = plat::GetTickCount();
  g_GameCalls.screens->RunMovieMode(zor, noVideo.c_str(), 0, 0);
  EXPECT_TRUE(plat::headless::Boxes().empty()) << "a file without pictures is no error";
  std::string missing = dir / "missing.wmv";
  g_GameCalls.screens->RunMovieMode(zor, missing.c_str(), 0, 0);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "ムービーの読み込みエラーです。\n" + missing);
  EXPECT_LT(plat::GetTickCount() - started, 300u);
  EXPECT_EQ(Vs4At(10, 10), ScenePixel(10, 10));
}

}  // namespace
