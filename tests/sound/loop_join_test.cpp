// The join of a looping sound as a channel streams it: a file of another rate than its channel's
// is converted as one unbroken stream, so its end runs into its start as smoothly as the file's
// own samples run into each other, exactly as a file at the channel's own rate does; and a
// converted sound that plays once still ends with its last frames.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "tests/sound/sound_fixture.h"

namespace zor_test {
namespace {

// The largest second difference |x[i-1] - 2 x[i] + x[i+1]| of the first side over frames
// [from, to): small for a smooth tone, large at a step or a kink.
int Bend(const std::vector<int16_t>& s, int channels, size_t from, size_t to) {
  int peak = 0;
  for (size_t i = std::max<size_t>(from, 1); i + 1 < to && (i + 1) * channels < s.size(); ++i) {
    int d = s[(i - 1) * channels] - 2 * s[i * channels] + s[(i + 1) * channels];
    peak = std::max(peak, std::abs(d));
  }
  return peak;
}

class LoopJoin : public SoundTest {
 protected:
  // Four seconds of what the channel streams, its halves taken as the refills leave them.
  std::vector<int16_t> Stream(int ch) {
    std::vector<uint8_t> bytes;
    auto take = [&](int half) {
      std::vector<uint8_t> h = Half(ch, half);
      bytes.insert(bytes.end(), h.begin(), h.end());
    };
    plat::Sleep(5);  // the refill of the notification at the start of play
    take(0);
    take(1);
    plat::Sleep(1000);  // past the middle: the first half holds the third second
    take(0);
    plat::Sleep(1000);  // past the wrap: the second half holds the fourth second
    take(1);
    std::vector<int16_t> s(bytes.size() / 2);
    std::memcpy(s.data(), bytes.data(), s.size() * 2);
    return s;
  }
};

TEST_F(LoopJoin, AConvertedLoopJoinsAsCleanlyAsANativeOne) {
  // A WAV file's samples are exact: its join bends no more than the tone does anywhere. An Ogg
  // file's codec shapes the very ends of the stream itself: a converted Ogg join bends no more
  // than a native one (the first case) does.
  struct Case {
    const char* what;
    int ch;
    int fileRate;
    bool ogg;
  } cases[] = {{"44,100 Hz Ogg on the music channel", SND_BGM, 44100, true},
               {"22,050 Hz Ogg on the music channel", SND_BGM, 22050, true},
               {"22,050 Hz WAV on the music channel", SND_BGM, 22050, false},
               {"44,100 Hz WAV on the ambient channel", SND_ENV, 44100, false}};
  g_BgmState.mode = 2;
  g_EnvState.mode = 2;
  int nativeOggJoin = 0;
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    // One and a half seconds of a 294 Hz tone: 441 whole periods, so the file's end leads into
    // its start without a step. The joins fall at 1.5 s and 3.0 s of the stream (the second one
    // on the boundary between two refills).
    std::vector<int16_t> tone = Tone(t.fileRate * 3 / 2, t.fileRate, 2, 294);
    std::string path = t.ogg ? Put("bgm01.ogg", WriteOgg(tone, t.fileRate, 2)) : Put("bgm01.wav", Wav(tone, t.fileRate, 2));
    // The music loop table's rows loop from frame 0 to the end of the file.
    g_Sound.channels[SND_BGM].m_nLoopStart = 0;
    g_Sound.channels[SND_BGM].m_nLoopEnd = kNoLoop;
    ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, t.ch), 1);
    const size_t rate = g_Sound.channels[t.ch].m_pFormat->nSamplesPerSec;
    EXPECT_EQ(g_Sound.channels[t.ch].m_Conv.Active(), rate != static_cast<size_t>(t.fileRate));
    std::vector<int16_t> s = Stream(t.ch);
    ASSERT_EQ(s.size(), 4 * rate * 2);
    EXPECT_EQ(StopChannel(&g_Sound, t.ch), 1);
    const int body = Bend(s, 2, rate / 10, rate * 14 / 10);
    const int join = std::max(Bend(s, 2, rate * 3 / 2 - 400, rate * 3 / 2 + 400), Bend(s, 2, rate * 3 - 400, rate * 3 + 400));
    ASSERT_GT(body, 20) << "the tone plays";
    if (!t.ogg) {
      EXPECT_LE(join, body * 11 / 10 + 2) << "body " << body;
    } else if (nativeOggJoin == 0) {
      nativeOggJoin = join;
    } else {
      EXPECT_LE(join, nativeOggJoin * 5 / 4) << "a native Ogg join bends " << nativeOggJoin;
    }
  }
}

TEST_F(LoopJoin, AConvertedSoundThatPlaysOnceKeepsItsLastFrames) {
  // Half a second of a steady level at 44,100 Hz on an effect channel (22,050 Hz): what the
  // converter holds at the end of the file comes out before the silence.
  const int ch = SND_SE + 2;
  std::string path = Put("once.wav", Wav(std::vector<int16_t>(44100, 8000), 44100, 2));
  ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, ch), 1);
  ASSERT_TRUE(g_Sound.channels[ch].m_Conv.Active());
  plat::Sleep(5);
  std::vector<uint8_t> h = Half(ch, 0);
  std::vector<int16_t> s(h.size() / 2);
  std::memcpy(s.data(), h.data(), h.size());
  int loud = 0;
  for (size_t i = 0; i < s.size(); i += 2) loud += s[i] > 4000;
  EXPECT_NEAR(loud, 11025, 2) << "half a second at the channel's rate";
  EXPECT_EQ(s[20000 * 2], 0) << "then silence";
  EXPECT_EQ(StopChannel(&g_Sound, ch), 1);
}

}  // namespace
}  // namespace zor_test
