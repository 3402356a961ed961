// The media stream over movie files made by ffmpeg: its size and rates, the picture shown at a
// time of the stream clock, dropped late pictures, seeking, the end, files without video; every
// kind of movie file games ship, and files that would have the decoder open others.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/media_stream.h"
#include "tests/support/avi_writer.h"
#include "tests/support/hostile_movies.h"
#include "tests/support/mov_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/open_watch.h"
#include "tests/support/run_process.h"
#include "tests/support/sound_writer.h"
#include "tests/support/temp_dir.h"

namespace {

class MediaStreamTest : public ::testing::Test {
 protected:
  // A movie written once per size for the whole suite.
  std::string Movie(const zor_test::MovieSpec& spec, const std::string& name) {
    std::string path = dir_ / name;
    if (!zor_test::WriteTestMovie(path, spec)) return "";
    return path;
  }
  int LevelAt(const std::vector<uint8_t>& px, int w, int x, int y) {
    const uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return (p[0] + p[1] + p[2]) / 3;
  }
  zor_test::TempDir dir_;
};

TEST_F(MediaStreamTest, PicturesFollowTheClockAndEndWithTheStream) {
  std::string path = Movie({}, "a.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  plat::MediaStream s;
  ASSERT_EQ(s.Open(path.c_str()), plat::MediaStream::kOpened);
  EXPECT_EQ(s.Width(), 320);
  EXPECT_EQ(s.Height(), 180);
  EXPECT_EQ(s.TimePerFrame(), 333333);
  EXPECT_TRUE(s.HasAudio());
  EXPECT_NEAR(static_cast<double>(s.Duration()), 2.05e7, 0.1e7);
  std::vector<uint8_t> px(320 * 180 * 4);
  s.Run();
  // At each time the picture shown is the one of that time, within one frame.
  for (int ms : {0, 100, 500, 1000, 1500, 1900}) {
    while (static_cast<int>(s.CurrentTime() / 10000) < ms) plat::Sleep(1);
    EXPECT_EQ(s.Update(px.data(), 320 * 4), plat::MediaStream::kFrame) << ms;
    int index = zor_test::FrameIndexOfLevel(LevelAt(px, 320, 160, 90));
    int want = static_cast<int>(s.CurrentTime() / 333333);
    EXPECT_NEAR(index, want, 1) << ms;
    // B, G, R, X: the grey is the same in all three.
    EXPECT_NEAR(px[0], px[2], 4);
  }
  // Nothing new is due within the same frame.
  EXPECT_EQ(s.Update(px.data(), 320 * 4), plat::MediaStream::kPending);
  plat::Sleep(400);
  EXPECT_EQ(s.Update(px.data(), 320 * 4), plat::MediaStream::kFrame);
  EXPECT_EQ(s.Update(px.data(), 320 * 4), plat::MediaStream::kEndOfStream);
}

TEST_F(MediaStreamTest, SeekShowsThePictureOfTheTargetAndStopHoldsTheClock) {
  std::string path = Movie({1280, 720, 1.5, false}, "b.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  plat::MediaStream s;
  ASSERT_EQ(s.Open(path.c_str()), plat::MediaStream::kOpened);
  EXPECT_FALSE(s.HasAudio());
  std::vector<uint8_t> px(1280 * 720 * 4);
  s.Seek(10000000);  // 1 s: frame 30
  EXPECT_EQ(s.CurrentTime(), 10000000);
  ASSERT_EQ(s.Update(px.data(), 1280 * 4), plat::MediaStream::kFrame);
  EXPECT_NEAR(zor_test::FrameIndexOfLevel(LevelAt(px, 1280, 640, 360)), 30, 1);
  // A stopped stream's clock stands still.
  plat::Sleep(200);
  EXPECT_EQ(s.CurrentTime(), 10000000);
  EXPECT_EQ(s.Update(px.data(), 1280 * 4), plat::MediaStream::kPending);
  s.Run();
  plat::Sleep(200);
  EXPECT_EQ(s.CurrentTime(), 12000000);
  ASSERT_EQ(s.Update(px.data(), 1280 * 4), plat::MediaStream::kFrame);
  EXPECT_NEAR(zor_test::FrameIndexOfLevel(LevelAt(px, 1280, 640, 360)), 36, 1);
  s.Stop();
  EXPECT_FALSE(s.IsRunning());
  // Back to the start.
  s.Seek(0);
  ASSERT_EQ(s.Update(px.data(), 1280 * 4), plat::MediaStream::kFrame);
  EXPECT_EQ(zor_test::FrameIndexOfLevel(LevelAt(px, 1280, 640, 360)), 0);
}

TEST_F(MediaStreamTest, FilesWithoutVideoOrThatAreNoMovie) {
  zor_test::MovieSpec sound;
  sound.video = false;
  std::string path = Movie(sound, "c.wmv");
  if (path.empty()) GTEST_SKIP() << "ffmpeg is not installed";
  plat::MediaStream s;
  EXPECT_EQ(s.Open(path.c_str()), plat::MediaStream::kNoVideo);
  EXPECT_FALSE(s.IsOpen());
  EXPECT_EQ(s.Open((dir_ / "missing.wmv").c_str()), plat::MediaStream::kFailed);
  std::string junk = dir_ / "junk.wmv";
  FILE* f = std::fopen(junk.c_str(), "wb");
  std::fputs("not a movie at all, just some text in a file with a movie's name", f);
  std::fclose(f);
  EXPECT_EQ(s.Open(junk.c_str()), plat::MediaStream::kFailed);
  EXPECT_EQ(s.Update(nullptr, 0), plat::MediaStream::kEndOfStream);
  EXPECT_EQ(s.Open(nullptr), plat::MediaStream::kFailed);
  // Sound alone in the other kinds of file.
  for (const char* ext : {"mp4", "mkv", "ogv", "mpg"}) {
    path = Movie(zor_test::MovieOfKind(ext, sound), std::string("sound.") + ext);
    ASSERT_FALSE(path.empty()) << ext;
    EXPECT_EQ(s.Open(path.c_str()), plat::MediaStream::kNoVideo) << ext;
  }
}

// Every kind of file a game's maker exports opens at its size, and its pictures follow the clock
// from the first.
TEST_F(MediaStreamTest, EveryKindOfMovieFileOpensAndPlays) {
  if (!zor_test::ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  for (const char* ext : {"mpg", "ts", "mp4", "mkv", "webm", "ogv", "wmv", "avi"}) {
    SCOPED_TRACE(ext);
    const std::string path = Movie(zor_test::MovieOfKind(ext), std::string("kind.") + ext);
    ASSERT_FALSE(path.empty());
    plat::MediaStream s;
    ASSERT_EQ(s.Open(path.c_str()), plat::MediaStream::kOpened);
    EXPECT_EQ(s.Width(), 320);
    EXPECT_EQ(s.Height(), 180);
    EXPECT_NEAR(static_cast<double>(s.TimePerFrame()), 333333, 1);
    EXPECT_TRUE(s.HasAudio());
    std::vector<uint8_t> px(320 * 180 * 4);
    s.Run();
    // The first picture (an MPEG stream's may be due a frame after its start).
    plat::MediaStream::SampleResult first;
    while ((first = s.Update(px.data(), 320 * 4)) != plat::MediaStream::kFrame && s.CurrentTime() < 400000) plat::Sleep(1);
    ASSERT_EQ(first, plat::MediaStream::kFrame);
    EXPECT_EQ(zor_test::FrameIndexOfLevel(LevelAt(px, 320, 160, 90)), 0);
    while (s.CurrentTime() < 15000000) plat::Sleep(1);
    ASSERT_EQ(s.Update(px.data(), 320 * 4), plat::MediaStream::kFrame);
    EXPECT_NEAR(zor_test::FrameIndexOfLevel(LevelAt(px, 320, 160, 90)), s.CurrentTime() / 333333, 1);
    // And from a seek back.
    s.Seek(5000000);
    while (s.Update(px.data(), 320 * 4) != plat::MediaStream::kFrame && s.CurrentTime() < 5400000) plat::Sleep(1);
    EXPECT_NEAR(zor_test::FrameIndexOfLevel(LevelAt(px, 320, 160, 90)), 15, 1);
  }
}

// A movie cut short opens or fails, and what opens plays to its end.
TEST_F(MediaStreamTest, MoviesCutShortFailOrPlayToWhatTheyHold) {
  if (!zor_test::ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  zor_test::MovieSpec shortSpec;
  shortSpec.seconds = 1.0;
  for (const char* ext : {"mpg", "ts", "mp4", "mkv", "webm", "ogv", "wmv", "avi"}) {
    const std::string whole = Movie(zor_test::MovieOfKind(ext, shortSpec), std::string("whole.") + ext);
    ASSERT_FALSE(whole.empty()) << ext;
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(plat::ReadWholeFile(whole.c_str(), &bytes, 1 << 24));
    for (size_t cut : {size_t{16}, size_t{300}, bytes.size() / 3, bytes.size() * 2 / 3, bytes.size() - 1}) {
      SCOPED_TRACE(std::string(ext) + " cut at " + std::to_string(cut));
      const std::string path = dir_ / (std::string("cut.") + ext);
      ASSERT_TRUE(zor_test::WriteHostFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(cut))));
      plat::MediaStream s;
      const plat::MediaStream::OpenResult opened = s.Open(path.c_str());
      if (opened != plat::MediaStream::kOpened) {
        EXPECT_FALSE(s.IsOpen());
        continue;
      }
      std::vector<uint8_t> px(static_cast<size_t>(s.Width()) * s.Height() * 4);
      s.Run();
      int updates = 0;
      while (s.Update(px.data(), s.Width() * 4) != plat::MediaStream::kEndOfStream && ++updates < 200) plat::Sleep(10);
      EXPECT_LT(updates, 200) << "the stream ends";
    }
  }
}

// What a movie's own bytes say is read only as far as a movie of the game can need it: a sound
// stream of an absurd rate is left out (the picture still plays), and a file that is a list of
// other files, which a demuxer for such lists would open, is no movie and opens nothing.
TEST_F(MediaStreamTest, AHeaderCannotMakeTheStreamOpenOtherFilesOrBuildAHugeResampler) {
  zor_test::RawAviSpec spec;
  spec.soundRate = 8000;
  std::vector<uint8_t> avi = zor_test::WriteRawAvi(spec);
  // The sound's rate (in its WAVEFORMATEX, 4 bytes into the second "strf") becomes 1 Hz, and its
  // bytes a second with it.
  size_t at = 0;
  for (int n = 0; n < 2; ++n) at = std::string(avi.begin(), avi.end()).find("strf", at + 1);
  ASSERT_NE(at, std::string::npos);
  for (size_t field : {at + 12, at + 16}) avi[field] = 1, avi[field + 1] = avi[field + 2] = avi[field + 3] = 0;
  ASSERT_TRUE(zor_test::WriteHostFile(dir_ / "rate.avi", avi));
  plat::MediaStream s;
  ASSERT_EQ(s.Open((dir_ / "rate.avi").c_str()), plat::MediaStream::kOpened);
  EXPECT_EQ(s.Width(), 16);
  EXPECT_FALSE(s.HasAudio());
  s.Close();

  ASSERT_TRUE(zor_test::WriteHostFile(dir_ / "SECRET.avi", zor_test::WriteRawAvi({})));
  const std::string list = "ffconcat version 1.0\nfile 'SECRET.avi'\n";
  ASSERT_TRUE(zor_test::WriteHostFile(dir_ / "list.avi", std::vector<uint8_t>(list.begin(), list.end())));
  zor_test::OpenWatch watch(dir_.path());
  ASSERT_TRUE(watch.Ready());
  EXPECT_EQ(s.Open((dir_ / "list.avi").c_str()), plat::MediaStream::kFailed);
  EXPECT_EQ(watch.Opened().count("SECRET.avi"), 0u);
}

// A file that would have the decoder open other files fails, and nothing in its folder is opened
// but the file itself: lists of parts, playlists, image sequences, and QuickTime or MP4 tracks
// whose samples are said to lie in a file beside. Each lies in a folder of its own, beside a real
// movie it names.
TEST_F(MediaStreamTest, FilesThatNameOtherFilesFailAndOpenNothingElse) {
  if (!zor_test::ProgramOnPath("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
  const std::vector<zor_test::HostileMovie> cases = zor_test::HostileMovies(dir_.path());
  ASSERT_FALSE(cases.empty());
  int n = 0;
  for (const zor_test::HostileMovie& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string folder = dir_ / ("case" + std::to_string(n++));
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(zor_test::WriteHostileMovie(c, folder));
    zor_test::OpenWatch watch(folder);
    ASSERT_TRUE(watch.Ready());
    plat::MediaStream s;
    EXPECT_EQ(s.Open((folder + "/" + c.name).c_str()), plat::MediaStream::kFailed);
    EXPECT_FALSE(s.IsOpen());
    std::set<std::string> opened = watch.Opened();
    opened.erase(c.name);
    EXPECT_EQ(opened, std::set<std::string>{});
  }
  // The movies they were made from play: what is refused is the reference.
  const std::string mp4 = dir_ / "source.mp4", mov = dir_ / "raw.mov";
  ASSERT_TRUE(zor_test::WriteHostFile(mov, zor_test::WriteRawMov({})));
  for (const std::string& whole : {mp4, mov}) {
    SCOPED_TRACE(whole);
    plat::MediaStream s;
    EXPECT_EQ(s.Open(whole.c_str()), plat::MediaStream::kOpened);
  }
}

}  // namespace
