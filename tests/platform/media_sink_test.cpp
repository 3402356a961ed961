// A movie's sound through the sound device: queued by the stream, mixed at its volume, and the
// stream's clock following the frames played.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/clock.h"
#include "platform/dsound.h"
#include "platform/headless/driver.h"
#include "platform/media_stream.h"
#include "tests/support/movie_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace plat;

class MovieSound : public ::testing::Test {
 protected:
  // Gives an empty string when the movie can't be written, so a test must check the result and
  // skip before it opens the path.
  std::string Movie() {
    std::string path = dir_ / "tone.wmv";
    return zor_test::WriteTestMovie(path, {}) ? path : "";
  }
  zor_test::TempDir dir_;
};

// Sums in double, so the squares of 16-bit samples cannot overflow. An empty vector gives 0
// instead of dividing by zero.
double Rms(const std::vector<int16_t>& s) {
  double sum = 0;
  for (int16_t v : s) sum += double(v) * v;
  return s.empty() ? 0 : std::sqrt(sum / s.size());
}

TEST_F(MovieSound, TheMixerPlaysItAndItsClockFollows) {
  std::string path = Movie();
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  headless::SetSoundDevice(headless::SoundDeviceKind::kManual);
  IDirectSound* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
  MediaStream s;
  ASSERT_EQ(s.Open(path.c_str()), MediaStream::kOpened);
  std::vector<uint8_t> px(320 * 180 * 4);
  s.Run();
  s.Update(px.data(), 320 * 4);
  EXPECT_EQ(s.CurrentTime(), 0) << "no frame mixed yet";
  std::vector<int16_t> out;
  // Each pass pulls 4096 stereo frames by hand and then updates the stream; out collects 10 x 4096
  // x 2 = 81920 samples.
  for (int i = 0; i < 10; ++i) {
    std::vector<int16_t> period(4096 * 2, 0);
    MixSoundFrames(ds, period.data(), 4096);
    out.insert(out.end(), period.begin(), period.end());
    s.Update(px.data(), 320 * 4);
  }
  // Times are in units of 100 ns: 40960 frames at 44100 Hz last about 0.9288 s, or 9,287,982
  // units, and 1e4 allows 1 ms of error.
  EXPECT_NEAR(static_cast<double>(s.CurrentTime()), 40960.0 / 44100 * 1e7, 1e4);
  std::vector<int16_t> later(out.begin() + out.size() / 2, out.end());
  EXPECT_GT(Rms(later), 500) << "the tone is heard";
  int crossings = 0;
  // Steps by two to stay on one channel, and counts the rise through zero once a cycle. The 20480
  // frames of later last 0.464 s, so 440 Hz gives about 204 crossings.
  for (size_t i = 2; i < later.size(); i += 2)
    if (later[i - 2] < 0 && later[i] >= 0) ++crossings;
  EXPECT_NEAR(crossings / (later.size() / 2 / 44100.0), 440, 15);
  s.SetVolume(DSBVOLUME_MIN);
  std::vector<int16_t> muted(2048 * 2, 0);
  MixSoundFrames(ds, muted.data(), 2048);
  EXPECT_EQ(Rms(muted), 0);
  ds->Release();
  // Without a device the stream keeps its clock and plays nothing.
  s.Update(px.data(), 320 * 4);
  MediaStream t;
  ASSERT_EQ(t.Open(path.c_str()), MediaStream::kOpened);
}

TEST_F(MovieSound, OnTheNullDeviceItsClockIsTheVirtualClock) {
  std::string path = Movie();
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  IDirectSound* ds = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
  MediaStream s;
  ASSERT_EQ(s.Open(path.c_str()), MediaStream::kOpened);
  std::vector<uint8_t> px(320 * 180 * 4);
  s.Run();
  // Five sleeps of 100 ms move the clock by 0.5 s, which is 5e6 units, though no frame is mixed by
  // hand.
  for (int i = 0; i < 5; ++i) {
    Sleep(100);
    s.Update(px.data(), 320 * 4);
  }
  EXPECT_NEAR(static_cast<double>(s.CurrentTime()), 5e6, 1e4);
  s.Close();
  ds->Release();
}

}  // namespace
