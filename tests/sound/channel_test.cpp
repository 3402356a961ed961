// Channels on the null device: the refill rule, the end of a sound, loops, stops and volume.
#include <cstring>

#include "gfx/CArc.h"
#include "platform/fault.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/arc_writer.h"

namespace zor_test {
namespace {

using plat::DWORD;

// Positions and lengths count frames, one 16-bit sample for each channel: 11025 stereo frames are
// 11025 * 2 * 2 = 44100 bytes. The range must lie inside s, since memcpy does not check it.
std::vector<uint8_t> Bytes(const std::vector<int16_t>& s, size_t fromFrame, size_t frames, int channels) {
  std::vector<uint8_t> b(frames * channels * 2);
  std::memcpy(b.data(), s.data() + fromFrame * channels, b.size());
  return b;
}
std::vector<uint8_t> Cat(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
std::vector<uint8_t> Slice(const std::vector<uint8_t>& v, size_t from, size_t n) {
  return std::vector<uint8_t>(v.begin() + from, v.begin() + from + n);
}
// Looks at the bytes from "from" up to but not including "to"; in 16-bit PCM silence is all zero
// bytes.
bool Silent(const std::vector<uint8_t>& v, size_t from, size_t to) {
  for (size_t i = from; i < to; ++i)
    if (v[i]) return false;
  return true;
}

// Up to 99 the volume is minus half the square of the attenuation, in hundredths of a decibel: 50
// * 50 / 2 = 1250, and 99 gives 4900.5, cut to 4900. From 100 on it drops to DirectSound's floor
// of -10000, and negative values count as 0.
TEST(SoundVolume, AttenuationGivesTheGameVolumes) {
  struct {
    int atten;
    plat::LONG volume;
  } table[] = {{0, 0}, {20, -200}, {50, -1250}, {60, -1800}, {99, -4900}, {100, -10000}, {150, -10000}, {-5, 0}};
  for (const auto& t : table) EXPECT_EQ(AttenToVolume(t.atten), t.volume) << t.atten;
}

TEST_F(SoundTest, ChannelsHaveTheirFormatsAndRestingVolumes) {
  struct {
    int ch;
    DWORD rate;
    int channels;
    int atten;
  } table[] = {{SND_BGM, 44100, 2, 60}, {SND_ENV, 22050, 2, 50}, {SND_VOICE, 44100, 1, 0}, {SND_SE, 22050, 2, 50},
               {18, 22050, 2, 50}};
  for (const auto& t : table) {
    SoundChannel& c = g_Sound.channels[t.ch];
    EXPECT_EQ(c.m_pFormat->nSamplesPerSec, t.rate);
    EXPECT_EQ(c.m_pFormat->nChannels, t.channels);
    // Two seconds of 16-bit sound, 22050 * 2 * 2 * 2 = 176400 bytes for an effect, so that each
    // half of the buffer holds one second.
    EXPECT_EQ(c.m_Desc.dwBufferBytes, t.rate * t.channels * 2 * 2);
    EXPECT_EQ(c.m_nAtten, t.atten);
    EXPECT_NE(c.m_hThread, nullptr);
  }
  plat::LONG v = 0;
  EXPECT_EQ(SetChannelVolume(150, 5, &g_Sound), 0);
  EXPECT_EQ(g_Sound.channels[5].m_nAtten, 100) << "attenuations are clamped";
  g_Sound.channels[5].m_pBuffer->GetVolume(&v);
  EXPECT_EQ(v, -10000);
}

// A sound that plays once ends with one message, a second after the second in which it ends.
TEST_F(SoundTest, OncePlayedSoundEndsAtTheSecondAfterItsLastSecond) {
  // endAfter is the number of whole seconds in the sound plus one. 11025 frames at 22050 give 0 +
  // 1, so 1000 ms; 33075 give 1 + 1, so 2000. Exactly 22050 frames also need 2000, because they
  // fill the first second to its last frame.
  struct Case {
    const char* what;
    int frames;
    bool ogg;
    DWORD endAfter;
  } cases[] = {{"0.5 s WAV", 11025, false, 1000}, {"1.0 s WAV", 22050, false, 2000},
               {"1.5 s WAV", 33075, false, 2000}, {"0.5 s Ogg", 11025, true, 1000},
               {"1.0 s Ogg", 22050, true, 2000}, {"1.5 s Ogg", 33075, true, 2000}};
  const int ch = SND_SE + 2;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int16_t> s = Tone(c.frames, 22050, 2, 330);
    std::string path = c.ogg ? Put("once.ogg", WriteOgg(s, 22050, 2)) : Put("once.wav", Wav(s, 22050, 2));
    // Read before the play call, so time lost in starting the sound would show up in the exact
    // comparison below.
    DWORD t0 = plat::GetTickCount();
    ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, ch), 1);
    EXPECT_STREQ(g_Sound.channels[ch].m_szFile, c.ogg ? "once.ogg" : "once.wav");
    // WaitEnd gives the tick at which the end message came, or 0 if none came within the limit.
    DWORD at = WaitEnd(ch, 4000);
    ASSERT_NE(at, 0u);
    EXPECT_EQ(at - t0, c.endAfter);
    EXPECT_EQ(g_Sound.channels[ch].m_bFinished.load(), 1u);
    plat::LONG v = 0;
    g_Sound.channels[ch].m_pBuffer->GetVolume(&v);
    EXPECT_EQ(v, -10000) << "muted while it cycles on";
    EXPECT_EQ(WaitEnd(ch, 3000), 0u) << "the end is told once";
    // The name and the finished flag stay set until the message is handled here, which frees the
    // channel for the next case.
    OnSoundEnd(ch);
    EXPECT_STREQ(g_Sound.channels[ch].m_szFile, "");
    EXPECT_EQ(g_Sound.channels[ch].m_bFinished.load(), 0u);
  }
}

TEST_F(SoundTest, LoopJoinsTheEndToTheStartWithoutAGap) {
  g_EnvState.mode = 2;
  for (bool ogg : {false, true}) {
    SCOPED_TRACE(ogg ? "Ogg" : "WAV");
    // The file lasts 1.5 seconds, so the join falls in the middle of a buffer half and not on its
    // edge.
    std::vector<int16_t> s = ogg ? Tone(33075, 22050, 2, 441) : Ramp(33075, 2);
    std::string path = ogg ? Put("loop.ogg", WriteOgg(s, 22050, 2)) : Put("loop.wav", Wav(s, 22050, 2));
    // Ogg Vorbis is lossy, so the decoded samples differ from the ones encoded and cannot be
    // compared with them.
    if (ogg) {
      // What the channel must show is the decoder's own output, end then start.
      plat::OggVorbisFile ref;
      FILE* f = std::fopen(path.c_str(), "rb");
      // The callbacks are read, seek, close and tell. Close does nothing, so Clear leaves f open
      // and the fclose below is its only close.
      plat::OggCallbacks cb = {[](void* p, size_t a, size_t b, void* f) { return std::fread(p, a, b, (FILE*)f); },
                               [](void* f, int64_t o, int w) { return fseeko((FILE*)f, o, w); },
                               [](void*) { return 0; }, [](void* f) { return (long)ftello((FILE*)f); }};
      ASSERT_EQ(ref.Open(f, cb), 0);
      std::vector<int16_t> dec(33075 * 2);
      size_t got = 0;
      // One Read may return less than was asked for, so it is repeated until 33075 * 4 = 132300
      // bytes are there. An early end or an error leaves the loop and fails the check on got.
      while (got < dec.size() * 2) {
        long r = ref.Read(reinterpret_cast<uint8_t*>(dec.data()) + got, static_cast<int>(dec.size() * 2 - got));
        if (r <= 0) break;
        got += static_cast<size_t>(r);
      }
      ASSERT_EQ(got, dec.size() * 2);
      ref.Clear();
      std::fclose(f);
      s = dec;
    }
    ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_ENV), 1);
    plat::Sleep(5);  // the refill of the notification at the start of play
    EXPECT_EQ(Half(SND_ENV, 0), Bytes(s, 0, 22050, 2));
    // The first half took frames 0 to 22049. The second takes the remaining 11025 and goes on with
    // 11025 from the start, so the stream then stands at frame 11025, where the next refill of the
    // first half begins.
    EXPECT_EQ(Half(SND_ENV, 1), Cat(Bytes(s, 22050, 11025, 2), Bytes(s, 0, 11025, 2)));
    plat::Sleep(1000);  // to 5 ms past the middle
    EXPECT_EQ(Half(SND_ENV, 0), Bytes(s, 11025, 22050, 2));
    EXPECT_EQ(WaitEnd(SND_ENV, 3000), 0u) << "a loop never ends by itself";
    EXPECT_EQ(StopChannel(&g_Sound, SND_ENV), 1);
  }
}

TEST_F(SoundTest, ShortLoopIsPaddedToASecondWithSilence) {
  g_EnvState.mode = 2;
  std::vector<int16_t> s = Ramp(6615, 2);  // 0.3 s
  std::string path = Put("short.wav", Wav(s, 22050, 2));
  ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_ENV), 1);
  plat::Sleep(5);
  // 26460 bytes of the 88200 in a half, so the file fits twice into the first half with 35280
  // bytes left over for silence.
  const size_t piece = 6615 * 4;
  // Before play: the file, the file again behind it, then silence. Each later second: the file
  // once (the stream stood at its end), then silence.
  std::vector<uint8_t> h0 = Half(SND_ENV, 0), h1 = Half(SND_ENV, 1), all = Bytes(s, 0, 6615, 2);
  EXPECT_EQ(Slice(h0, 0, piece), all);
  EXPECT_EQ(Slice(h0, piece, piece), all);
  EXPECT_TRUE(Silent(h0, 2 * piece, h0.size()));
  EXPECT_EQ(Slice(h1, 0, piece), all);
  EXPECT_TRUE(Silent(h1, piece, h1.size()));
  StopChannel(&g_Sound, SND_ENV);
}

TEST_F(SoundTest, StopHandshakeReturnsAndUnloads) {
  g_EnvState.mode = 2;
  std::string path = Put("bg.wav", Wav(Tone(22050, 22050, 2, 200), 22050, 2));
  ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_ENV), 1);
  plat::Sleep(1500);
  DWORD t0 = plat::GetTickCount();
  EXPECT_EQ(StopChannel(&g_Sound, SND_ENV), 1);
  EXPECT_GE(plat::GetTickCount() - t0, 25u) << "muted for 25 ms before the stop";
  SoundChannel& c = g_Sound.channels[SND_ENV];
  // Starts at 1 so that a GetStatus that writes nothing cannot pass for a stopped buffer.
  DWORD status = 1;
  c.m_pBuffer->GetStatus(&status);
  EXPECT_EQ(status, 0u);
  EXPECT_STREQ(c.m_szFile, "");
  // Both halves must be wiped, or remains of the old sound could be heard when the buffer plays
  // again.
  EXPECT_TRUE(Silent(Half(SND_ENV, 0), 0, c.HalfBytes()));
  EXPECT_TRUE(Silent(Half(SND_ENV, 1), 0, c.HalfBytes()));
  plat::LONG v = 0;
  c.m_pBuffer->GetVolume(&v);
  EXPECT_EQ(v, AttenToVolume(g_nSeAtten)) << "the resting volume is back";
  // An idle channel: nothing to do, and its finished flag is left alone.
  c.m_bFinished.store(1);
  EXPECT_EQ(StopChannel(&g_Sound, SND_ENV), 1);
  EXPECT_EQ(c.m_bFinished.load(), 1u);
  c.m_bFinished.store(0);
  // Stopping again and again never waits for a notification that does not come; a file started
  // over a playing one stops it first.
  std::string other = Put("other.wav", Wav(Ramp(30000, 2), 22050, 2));
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_ENV), 1);
    // 700 ms is short of the buffer's middle at 1000 ms, so the stop made by the next play call
    // falls between two notifications.
    plat::Sleep(700);
    ASSERT_EQ(PlayChannelFile(other.c_str(), &g_Sound, SND_ENV), 1);
    EXPECT_STREQ(c.m_szFile, "other.wav");
    plat::Sleep(5);
    std::vector<uint8_t> first = SampleBytes(Ramp(30000, 2));
    // 30000 stereo frames are 120000 bytes; a half holds only the first second, 22050 * 4 = 88200.
    first.resize(88200);
    EXPECT_EQ(Half(SND_ENV, 0), first);
    EXPECT_EQ(StopChannel(&g_Sound, SND_ENV), 1);
  }
}

TEST_F(SoundTest, VoiceStopWaitsForTheVoiceArchiveToClose) {
  std::string arcPath = dir_ / "CV.QVA";
  ASSERT_TRUE(WriteArchiveFile(arcPath, {{"aa0001.wav", Wav(Tone(44100, 44100, 1, 300), 44100, 1)}}));
  CArc cv;
  ASSERT_EQ(cv.Open(arcPath.c_str(), 0), 1);
  // cv is local to this test, so the global pointer must be null again before the test returns.
  g_pCvArcOpen.store(&cv);
  g_nVoiceAtten = 20;
  g_nSpeaker = 0;  // 20 of its own: 20 + 80 * 20 / 100
  SoundChannel& c = g_Sound.channels[SND_VOICE];
  // Must be set before the play call, which is given only the member's name and no archive.
  c.m_pArc = &cv;
  ASSERT_EQ(PlayChannelFile("aa0001.wav", &g_Sound, SND_VOICE), 1) << "a WAV member plays from its archive";
  EXPECT_STREQ(c.m_szFile, "aa0001.wav");
  // Two attenuations of 20 give 36 and not 40: the second takes its share of the 80 that the first
  // leaves, so the result cannot pass 100.
  EXPECT_EQ(c.m_nAtten, 36);
  plat::Sleep(300);
  StopSound(SND_VOICE);
  EXPECT_EQ(g_pCvArcOpen.load(), nullptr);
  EXPECT_FALSE(cv.IsOpen());
  EXPECT_EQ(c.m_bFinished.load(), 0u) << "the stop reset the mouths and the flag";
  EXPECT_EQ(c.m_pArc, nullptr) << "the next request names its own archive";
  g_nVoiceAtten = 0;
  g_nSpeaker = 127;
}

TEST_F(SoundTest, EffectEndReleasesOnlyTheWaitItSet) {
  std::string path = Put("se.wav", Wav(Tone(5000, 22050, 2, 800), 22050, 2));
  // Only a pendState of exactly 1 may become PND_NONE. The other values belong to a text or the
  // backlog, and clearing them would let the script run on too early.
  struct {
    const char* what;
    uint32_t pendBefore;
    uint32_t pendAfter;
  } cases[] = {{"the script waits for the effect", 1, PND_NONE},
               {"the wait was already ended and a text runs", PND_TEXT, PND_TEXT},
               {"the backlog is open", 0x80000000u, 0x80000000u}};
  for (const auto& t : cases) {
    SCOPED_TRACE(t.what);
    g_SeState.mode = 3;
    ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_SE), 1);
    ScrGetRecorder().pendState = t.pendBefore;
    ASSERT_NE(WaitEnd(SND_SE, 3000), 0u);
    OnSoundEnd(SND_SE);
    EXPECT_EQ(ScrGetRecorder().pendState, t.pendAfter);
    EXPECT_STREQ(g_Sound.channels[SND_SE].m_szFile, "");
  }
  // A message that arrives after the channel was stopped by someone else changes nothing.
  ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_SE), 1);
  // The first sound's end has been posted, but OnSoundEnd is held back until a second sound plays
  // under a wait of its own. If the late call acted, it would end that wait and clear the new
  // sound's name.
  ASSERT_NE(WaitEnd(SND_SE, 3000), 0u);
  ScrGetRecorder().pendState = 1;
  StopSound(SND_SE);
  EXPECT_EQ(ScrGetRecorder().pendState, PND_NONE);
  ASSERT_EQ(PlayChannelFile(path.c_str(), &g_Sound, SND_SE), 1);
  ScrGetRecorder().pendState = 1;
  OnSoundEnd(SND_SE);
  EXPECT_EQ(ScrGetRecorder().pendState, 1u);
  EXPECT_STREQ(g_Sound.channels[SND_SE].m_szFile, "se.wav") << "the new sound plays on";
  StopChannel(&g_Sound, SND_SE);
}

TEST_F(SoundTest, RefusedFilesAreToldAndNothingPlays) {
  std::string junk = Put("junk.ogg", std::vector<uint8_t>(3000, 0x41));
  // A RIFF header whose size of 4 covers only the word WAVE: there is no format chunk and no data.
  std::string riff = Put("broken.wav", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'W', 'A', 'V', 'E'});
  std::string nopcm = Put("adpcm.wav", [] {
    WavSpec s;
    s.tag = 2;
    s.bits = 4;
    s.extra = {1, 2};
    return WriteWav(s, std::vector<uint8_t>(100, 1));
  }());
  std::string absurd = Put("absurd.wav", [] {
    WavSpec s;
    s.rate = 700000000;  // no converter is made for it
    return WriteWav(s, std::vector<uint8_t>(400, 1));
  }());
  // A null caption means the file is refused without a box. A null text means that one box must
  // come but its wording is not compared.
  struct {
    std::string file;
    const char* caption;
    const char* text;
  } cases[] = {
      {absurd, "デバッグ", nullptr},
      {"noext", "デバッグ", "不正なBGMが指定されました。"},
      {"tune.mp3", "デバッグ", "指定サウンドファイル：tune.mp3 は不正なファイルです。"},
      {dir_ / "missing.ogg", nullptr, nullptr},
      {dir_ / "missing.wav", nullptr, nullptr},
      {junk, "エラー", "PCMデータのオープンに失敗しました。"},
      {riff, nullptr, nullptr},
      {nopcm, "デバッグ", nullptr},
  };
  for (const auto& t : cases) {
    SCOPED_TRACE(t.file);
    // Boxes left from an earlier case would be counted in this one.
    plat::headless::ClearBoxes();
    EXPECT_EQ(PlayChannelFile(t.file.c_str(), &g_Sound, SND_SE + 1), 0);
    EXPECT_STREQ(g_Sound.channels[SND_SE + 1].m_szFile, "");
    auto boxes = plat::headless::TakeBoxes();
    if (!t.caption) {
      EXPECT_TRUE(boxes.empty());
      continue;
    }
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, t.caption);
    if (t.text) {
      EXPECT_EQ(boxes[0].text, t.text);
    }
  }
}

// Makes the channel locks but opens no device, so that a test can set its fault before it calls
// InitSound. TearDown lifts the fault, which would otherwise reach later tests.
class SoundStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSoundState();
    InitChannelLocks();
  }
  void TearDown() override {
    plat::ClearFaults();
    g_bSoundReady = 0;
    DeleteChannelLocks();
  }
};

TEST_F(SoundStartTest, WithoutADeviceTheGameRunsSilent) {
  plat::SetFault(plat::Fault::kSound, true);
  EXPECT_EQ(InitSound(&g_Sound, nullptr), 0);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "警告");
  EXPECT_EQ(boxes[0].text, "DirectSoundが使用できません。");
  // With the flag at 0, play, stop and refill must each return 0 without a device. The last two
  // calls have no result to check: they only have to return.
  g_bSoundReady = 0;
  EXPECT_EQ(PlayChannelFile("a.wav", &g_Sound, 0), 0);
  EXPECT_EQ(StopChannel(&g_Sound, 0), 0);
  EXPECT_EQ(FillChannelHalf(&g_Sound, 0, 1), 0);
  ShutdownSound(&g_Sound);
  OnSoundEnd(3);
}

TEST_F(SoundStartTest, AChannelThatCannotBeMadeLeavesNothingRunning) {
  // A device of its own cursors, so that only the channel's events cannot be made.
  plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kManual);
  plat::SetFault(plat::Fault::kEventCreate, true);
  EXPECT_EQ(InitSound(&g_Sound, nullptr), 0);
  // Put back before the first ASSERT, which on failure would leave the function with the manual
  // device still set.
  plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kNull);
  auto boxes = plat::headless::TakeBoxes();
  // The inner failure reports first, the missing notification event, and then the buffer creation
  // that needed it.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, "DirectSoundNotify オブジェクトの通知イベント生成に失敗しました。");
  EXPECT_EQ(boxes[0].caption, "警告");
  EXPECT_EQ(boxes[1].text, "DirectSoundのセカンダリバッファ生成に失敗しました。");
  EXPECT_EQ(boxes[1].caption, "デバッグ");
  // A failed start has to undo itself: no channel may keep a buffer or a thread, and the device
  // object must be gone too.
  for (const auto& c : g_Sound.channels) {
    EXPECT_EQ(c.m_pBuffer, nullptr);
    EXPECT_EQ(c.m_hThread, nullptr);
  }
  EXPECT_EQ(g_Sound.m_pDS, nullptr);
}

}  // namespace
}  // namespace zor_test
