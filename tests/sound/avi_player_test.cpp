// The AVI player: a movie made by the ffmpeg command line covers the whole client area, stretched,
// until it is stopped, when the game picture comes back; its sound follows the music switch; a
// file that does not open shows nothing and leaves no player open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/setting_globals.h"
#include "platform/clock.h"
#include "platform/dsound.h"
#include "platform/headless/driver.h"
#include "sound/avi_player.h"
#include "tests/app/display_fixture.h"
#include "tests/support/movie_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class AviPlayer : public zor_test::DisplayFixture {
 protected:
  void SetUp() override {
    plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kManual);
    ASSERT_EQ(plat::DirectSoundCreate(nullptr, &ds_, nullptr), plat::DS_OK);
    Open(1920, 1080);
    saved_on_ = g_bBgmOn;
    saved_atten_ = g_nBgmAtten;
    g_bBgmOn = 1;
    g_nBgmAtten = 0;
  }
  void TearDown() override {
    StopAvi();
    ds_->Release();
    plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kNull);
    g_bBgmOn = saved_on_;
    g_nBgmAtten = saved_atten_;
    DisplayFixture::TearDown();
  }
  std::string Movie(const std::string& name) {
    zor_test::MovieSpec spec;
    spec.width = 160;
    spec.height = 90;
    spec.format = "avi";
    spec.videoCodec = "mjpeg";
    spec.audioCodec = "pcm_s16le";
    const std::string path = dir_ / name;
    return zor_test::WriteTestMovie(path, spec) ? path : "";
  }
  // Steps the player for ms of virtual time, mixing the sound output; the loudest sample heard.
  int PlayFor(int ms) {
    int peak = 0;
    std::vector<int16_t> mix(2 * 441);
    for (int t = 0; t < ms; t += 10) {
      plat::MixSoundFrames(ds_, mix.data(), 441);
      for (int16_t s : mix) peak = std::max(peak, std::abs(static_cast<int>(s)));
      plat::Sleep(10);
      StepAvi();
      Pump();
    }
    return peak;
  }
  static int Level(const plat::Picture& pic, int x, int y) {
    const uint32_t p = pic.pixels[static_cast<size_t>(y) * pic.width + x];
    return ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3;
  }
  plat::IDirectSound* ds_ = nullptr;
  int32_t saved_on_ = 0, saved_atten_ = 0;
  zor_test::TempDir dir_;
};

TEST_F(AviPlayer, TheMovieCoversTheClientAreaUntilItStops) {
  const std::string path = Movie("op.avi");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  PlayAvi(path.c_str(), hwnd, &g_nAviDevice);
  ASSERT_NE(g_nAviDevice, 0u);
  EXPECT_GT(PlayFor(600), 1000);  // the music is on: the movie is heard
  const plat::Picture pic = plat::headless::Presented();
  // One grey level over the whole client area, corners included: the frame shown.
  const int level = Level(pic, pic.width / 2, pic.height / 2);
  EXPECT_GT(zor_test::FrameIndexOfLevel(level), 10);
  for (auto [x, y] : {std::pair{0, 0}, {pic.width - 1, 0}, {0, pic.height - 1}, {pic.width - 1, pic.height - 1}})
    EXPECT_NEAR(Level(pic, x, y), level, 6) << x << "," << y;
  // After its last frame the picture stays.
  PlayFor(2000);
  const int last = Level(plat::headless::Presented(), 640, 360);
  PlayFor(300);
  EXPECT_EQ(Level(plat::headless::Presented(), 640, 360), last);
  EXPECT_EQ(StopAvi(), 0);
  EXPECT_EQ(g_nAviDevice, 0u);
  EXPECT_EQ(StopAvi(), 0);  // nothing open: nothing to do
}

TEST_F(AviPlayer, WithTheMusicOffTheMovieIsSilent) {
  const std::string path = Movie("op.avi");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  g_bBgmOn = 0;
  PlayAvi(path.c_str(), hwnd, &g_nAviDevice);
  ASSERT_NE(g_nAviDevice, 0u);
  EXPECT_EQ(PlayFor(600), 0);
  EXPECT_GT(zor_test::FrameIndexOfLevel(Level(plat::headless::Presented(), 640, 360)), 10);
}

TEST_F(AviPlayer, AFileThatDoesNotOpenShowsNothing) {
  const uint64_t before = plat::headless::PresentedHash();
  PlayAvi((dir_ / "missing.avi").c_str(), hwnd, &g_nAviDevice);
  EXPECT_EQ(g_nAviDevice, 0u);
  PlayFor(100);
  EXPECT_EQ(plat::headless::PresentedHash(), before);
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

}  // namespace
