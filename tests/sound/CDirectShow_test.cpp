// The movie player on the headless display: pictures shown at the player's position by the main
// thread as the worker pulls them, the last one put back by a repaint, the end of a movie,
// looping, the volume with the music off, and the files it refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "base/setting_globals.h"
#include "platform/dsound.h"
#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "sound/CDirectShow.h"
#include "tests/app/display_fixture.h"
#include "tests/support/movie_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class MoviePlayer : public zor_test::DisplayFixture {
 protected:
  void SetUp() override {
    Open(1920, 1080);
    keptBgmOn_ = g_bBgmOn;
    keptBgmAtten_ = g_nBgmAtten;
    g_bBgmOn = 1;
    g_nBgmAtten = 20;
    ASSERT_EQ(player_.Start(), 0);
    player_.SetThreadRunning(0);
  }
  void TearDown() override {
    player_.Close();
    player_.Stop();
    g_bBgmOn = keptBgmOn_;
    g_nBgmAtten = keptBgmAtten_;
    DisplayFixture::TearDown();
  }
  std::string Movie(const zor_test::MovieSpec& spec, const std::string& name) {
    std::string path = dir_ / name;
    return zor_test::WriteTestMovie(path, spec) ? path : "";
  }
  // Plays for ms of virtual time, presenting on the main thread as the movie screen does.
  int PlayFor(int ms) {
    int shown = 0;
    for (int t = 0; t < ms; t += 5) {
      plat::Sleep(5);
      shown += player_.PresentFrame();
      Pump();
    }
    return shown;
  }
  int LevelOnScreen(int x, int y) {
    plat::Picture pic = plat::headless::Presented();
    uint32_t p = pic.pixels[static_cast<size_t>(y + pic.height / 2 - 360) * pic.width + x + pic.width / 2 - 640];
    return ((p & 0xFF) + (p >> 8 & 0xFF) + (p >> 16 & 0xFF)) / 3;
  }
  zor_test::TempDir dir_;
  CDirectShow player_;
  int32_t keptBgmOn_ = 0, keptBgmAtten_ = 0;
};

TEST_F(MoviePlayer, TheWorkerPullsPicturesThatTheMainThreadShowsAtThePlayersPlace) {
  std::string path = Movie({}, "small.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  player_.SetPos(100, 50);
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  EXPECT_EQ(player_.IsFullSize(), 0);
  EXPECT_EQ(player_.HasVideo(), 1);
  EXPECT_EQ(player_.HasAudio(), 1);
  plat::RECT r{};
  player_.GetRect(&r);
  EXPECT_EQ(r.right, 420);
  EXPECT_EQ(r.bottom, 230);
  EXPECT_EQ(player_.GetDurationMs() / 100, 20);
  ASSERT_EQ(player_.Play(), 0);
  player_.SetThreadRunning(1);
  EXPECT_EQ(player_.IsRunning(), 1);
  // A frame at most every 30 ms.
  int shown = PlayFor(600);
  EXPECT_GE(shown, 15);
  EXPECT_LE(shown, 21);
  int index = zor_test::FrameIndexOfLevel(LevelOnScreen(260, 140));
  EXPECT_NEAR(index, player_.GetCurrentFrame(), 2);
  EXPECT_GT(index, 12);
  // Outside the movie the picture is untouched (black).
  EXPECT_EQ(LevelOnScreen(99, 140), 0);
  EXPECT_EQ(LevelOnScreen(420, 140), 0);
  // Played to its end without looping: paused, and not looping, is what ends the screen.
  PlayFor(1700);
  EXPECT_EQ(player_.IsPaused(), 1);
  EXPECT_EQ(player_.GetLoop(), 0);
  EXPECT_EQ(player_.IsRunning(), 0);
  player_.Close();
  EXPECT_EQ(player_.GetTimeMs(), -1);
  EXPECT_TRUE(plat::headless::Boxes().empty());
}

// A repaint that erased the window gets the frame shown last back at the player's place, the
// next frame being up to a frame time away; before the first frame and after the close it draws
// nothing.
TEST_F(MoviePlayer, ARepaintPutsTheFrameShownLastBack) {
  std::string path = Movie({}, "repaint.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  player_.SetPos(100, 50);
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  EXPECT_EQ(player_.RepaintFrame(nullptr), 0);
  player_.Play();
  player_.SetThreadRunning(1);
  ASSERT_GT(PlayFor(300), 0);
  player_.SetThreadRunning(0);
  const int level = LevelOnScreen(260, 140);
  EXPECT_GT(level, 0);
  plat::DefWindowProc(hwnd, plat::WM_ERASEBKGND, 0, 0);
  ASSERT_EQ(LevelOnScreen(260, 140), 0);
  EXPECT_EQ(player_.RepaintFrame(nullptr), 1);
  EXPECT_EQ(LevelOnScreen(260, 140), level);
  EXPECT_EQ(LevelOnScreen(99, 140), 0);
  EXPECT_EQ(LevelOnScreen(420, 140), 0);
  player_.Close();
  EXPECT_EQ(player_.RepaintFrame(nullptr), 0);
}

// The newest picture is shown while the worker already decodes the one after it: a presenter
// that takes pictures late or at once never sees a half-handed or missing picture.
TEST_F(MoviePlayer, PicturesShownWhileTheWorkerDecodesTheNext) {
  zor_test::MovieSpec spec;
  spec.seconds = 3.0;
  spec.audio = false;
  std::string path = Movie(spec, "race.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  player_.SetPos(0, 0);
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  player_.Play();
  player_.SetThreadRunning(1);
  // A thread outside the layer, so that it does not hold the virtual clock back: it presents in
  // bursts with pauses between them, so that a picture is often still waiting when the worker
  // starts on the next.
  std::atomic<bool> done{false};
  std::atomic<int> shown{0};
  std::thread presenter([&] {
    for (int round = 0; !done; ++round) {
      for (int i = 0; i < 200 && !done; ++i) shown += player_.PresentFrame();
      std::this_thread::sleep_for(std::chrono::microseconds(200 + 300 * (round % 7)));
    }
  });
  for (int t = 0; t < 2500; t += 5) plat::Sleep(5);
  done = true;
  presenter.join();
  // How many are taken depends on how the two threads meet in real time; what counts is that
  // each one was whole (the sanitizers watch the copies).
  EXPECT_GT(shown.load(), 0);
  EXPECT_EQ(player_.IsPaused(), 0);
}

TEST_F(MoviePlayer, ALoopingMovieStartsAgainAtItsEnd) {
  zor_test::MovieSpec spec;
  spec.width = 1280;
  spec.height = 720;
  spec.seconds = 0.5;
  spec.audio = false;
  std::string path = Movie(spec, "full.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  EXPECT_EQ(player_.IsFullSize(), 1);
  EXPECT_EQ(player_.SetLoop(1), 0);
  EXPECT_EQ(player_.SetLoop(1), 1);
  player_.Play();
  player_.SetThreadRunning(1);
  PlayFor(700);
  EXPECT_EQ(player_.IsRunning(), 1);
  EXPECT_EQ(player_.IsPaused(), 0);
  EXPECT_LT(player_.GetTimeMs(), 400);  // started again from 0
  PlayFor(100);
  EXPECT_NEAR(zor_test::FrameIndexOfLevel(LevelOnScreen(640, 360)), player_.GetCurrentFrame(), 2);
}

TEST_F(MoviePlayer, TheVolumeIsKeptWhileTheMusicIsOff) {
  std::string path = Movie({}, "v.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  EXPECT_EQ(player_.GetVolume(), 20);  // the music's attenuation at start
  EXPECT_EQ(player_.SetVolume(30), -1);  // nothing open: kept all the same
  EXPECT_EQ(player_.GetVolume(), 30);
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  g_bBgmOn = 0;
  EXPECT_EQ(player_.SetVolume(40), 0);
  EXPECT_EQ(player_.GetVolume(), 40);
  EXPECT_EQ(player_.Play(), 0);
  g_bBgmOn = 1;
  EXPECT_EQ(player_.SetVolume(50), 0);
  EXPECT_EQ(player_.GetVolume(), 50);
}

// With a sound device whose output the test mixes: what a movie's sound sounds like.
class MoviePlayerSound : public MoviePlayer {
 protected:
  void SetUp() override {
    plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kManual);
    ASSERT_EQ(plat::DirectSoundCreate(nullptr, &ds_, nullptr), plat::DS_OK);
    MoviePlayer::SetUp();
  }
  void TearDown() override {
    MoviePlayer::TearDown();
    ds_->Release();
    plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kNull);
  }
  // The loudest sample of ms of output (the movie's clock follows what is mixed).
  int PeakOf(int ms) {
    int peak = 0;
    std::vector<int16_t> mix(2 * 441);
    for (int t = 0; t < ms; t += 10) {
      std::fill(mix.begin(), mix.end(), 0);  // the output is mixed into what it holds
      plat::MixSoundFrames(ds_, mix.data(), 441);
      for (int16_t v : mix) peak = std::max(peak, std::abs(static_cast<int>(v)));
      plat::Sleep(10);
      player_.PresentFrame();
    }
    return peak;
  }
  plat::IDirectSound* ds_ = nullptr;
};

TEST_F(MoviePlayerSound, TheMusicSwitchAndAttenuationDecideWhatIsHeard) {
  zor_test::MovieSpec spec;
  spec.seconds = 3.0;
  std::string path = Movie(spec, "tone.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  ASSERT_EQ(player_.HasAudio(), 1);
  player_.SetVolume(0);
  ASSERT_EQ(player_.Play(), 0);
  player_.SetThreadRunning(1);
  const int loud = PeakOf(300);
  EXPECT_GT(loud, 2000);
  // Attenuation 50 is -12.5 dB: about a quarter of the amplitude.
  player_.SetVolume(50);
  EXPECT_NEAR(PeakOf(200), loud * 0.237, loud * 0.03);
  // The music switched off mutes the movie at once; its volume is kept for when it is on again.
  g_bBgmOn = 0;
  player_.ApplyMusicSwitch(0);
  EXPECT_EQ(PeakOf(200), 0);
  EXPECT_EQ(player_.SetVolume(0), 0);
  EXPECT_EQ(PeakOf(100), 0) << "a volume set while the music is off is only kept";
  // A movie started while the music is off plays silent.
  player_.SetThreadRunning(0);
  EXPECT_EQ(player_.Play(), 0);
  player_.SetThreadRunning(1);
  EXPECT_EQ(PeakOf(200), 0);
  g_bBgmOn = 1;
  player_.ApplyMusicSwitch(1);
  EXPECT_NEAR(PeakOf(200), loud, loud * 0.05);
}

// The sound is read ahead of the pictures: played at the output's pace it never runs dry, also
// where the file keeps a picture before the sound that goes with it.
TEST_F(MoviePlayerSound, TheSoundNeverRunsDry) {
  zor_test::MovieSpec spec;
  spec.seconds = 3.0;
  std::string path = Movie(spec, "tone.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  ASSERT_EQ(player_.Open(path.c_str()), 0);
  player_.SetVolume(0);
  ASSERT_EQ(player_.Play(), 0);
  player_.SetThreadRunning(1);
  std::vector<int16_t> mix(2 * 441);
  std::vector<int> quiet;  // 10-ms periods without the tone, after the decoder's first one
  for (int t = 0; t < 2800; t += 10) {
    std::fill(mix.begin(), mix.end(), 0);
    plat::MixSoundFrames(ds_, mix.data(), 441);
    int peak = 0, heard = 0;
    for (size_t i = 0; i < mix.size(); i += 2) {
      peak = std::max(peak, std::abs(static_cast<int>(mix[i])));
      heard += mix[i] != 0;
    }
    if (t >= 20 && (peak < 2000 || heard < 400)) quiet.push_back(t);
    plat::Sleep(10);
  }
  EXPECT_TRUE(quiet.empty()) << quiet.size() << " periods, the first at " << quiet.front() << " ms";
}

TEST_F(MoviePlayer, FilesItCannotPlay) {
  zor_test::MovieSpec sound;
  sound.video = false;
  std::string noVideo = Movie(sound, "sound.wmv");
  if (noVideo.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  EXPECT_EQ(player_.Close(), 0);  // never opened
  EXPECT_EQ(player_.Play(), -1);
  EXPECT_EQ(player_.Pause(), -1);
  EXPECT_EQ(player_.Seek(10), -1);
  // No pictures: refused without a box.
  EXPECT_EQ(player_.Open(noVideo.c_str()), -1);
  EXPECT_TRUE(plat::headless::Boxes().empty());
  std::string missing = dir_ / "missing.wmv";
  EXPECT_EQ(player_.Open(missing.c_str()), -1);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ZOR");
  EXPECT_EQ(boxes[0].text, "ムービーの読み込みエラーです。\n" + missing);
  EXPECT_EQ(player_.IsRunning(), 0);
  EXPECT_EQ(player_.HasVideo(), 0);
  // A path the player cannot hold is no file it can open.
  std::string longName(300, 'a');
  EXPECT_EQ(player_.Open(longName.c_str()), -1);
  EXPECT_EQ(plat::headless::TakeBoxes().size(), 1u);
}

}  // namespace
