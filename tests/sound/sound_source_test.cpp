// The Ogg and WAV readers of a channel, away from the device: decoding, archive members,
// conversion, damaged files and the RIFF rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "base/globals.h"
#include "gfx/CArc.h"
#include "platform/headless/driver.h"
#include "sound/SoundChannel.h"
#include "tests/support/arc_writer.h"
#include "tests/support/sound_writer.h"
#include "tests/support/temp_dir.h"

namespace zor_test {
namespace {

// A channel record of a given format, without a buffer or a thread.
struct Channel {
  std::unique_ptr<SoundChannel> c = std::make_unique<SoundChannel>();
  plat::WAVEFORMATEX fmt{};
  Channel(uint32_t rate, uint16_t channels) {
    // The samples are 16-bit PCM: 22050 Hz stereo gives 4 bytes a frame and 88200 a second, the
    // limit DecodeAll checks each block against.
    fmt = {plat::WAVE_FORMAT_PCM, channels, rate, rate * channels * 2u, static_cast<uint16_t>(channels * 2), 16, 0};
    // The record points into this object. A Channel can be neither copied nor moved, so the
    // address stays right.
    c->m_pFormat = &fmt;
  }
  ~Channel() {
    if (c->m_Ogg.m_Stream.IsOpen() || c->m_Ogg.m_pFile) CloseOggStream(c.get(), &c->m_Ogg);
    CloseWav(&c->m_Wav);
  }
  // Everything the stream gives, one block after the other.
  std::vector<uint8_t> DecodeAll(int maxBlocks = 100) {
    // maxBlocks keeps a reader that never reports its end from hanging the test. Zero and negative
    // results both end the loop, so callers judge the outcome by the size.
    std::vector<uint8_t> all;
    for (int i = 0; i < maxBlocks; ++i) {
      int n = ReadOggPcm(&c->m_Ogg, c.get(), 0, 0);
      EXPECT_LE(n, static_cast<int>(fmt.nAvgBytesPerSec)) << "a block is never more than a second";
      if (n <= 0) break;
      all.insert(all.end(), c->m_abPcm, c->m_abPcm + n);
    }
    return all;
  }
};

// Loudness of one side of interleaved 16-bit samples, to tell sound from silence; which runs from
// 0 to channels - 1. An incomplete last frame is ignored, and an empty buffer gives 0 instead of
// dividing by zero.
double Rms(const std::vector<uint8_t>& b, int channels, int which) {
  const auto* s = reinterpret_cast<const int16_t*>(b.data());
  size_t frames = b.size() / 2 / channels;
  double sum = 0;
  for (size_t i = 0; i < frames; ++i) sum += double(s[i * channels + which]) * s[i * channels + which];
  return frames ? std::sqrt(sum / frames) : 0;
}

class SoundSource : public ::testing::Test {
 protected:
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string p = dir_ / name;
    EXPECT_TRUE(WriteHostFile(p, bytes));
    return p;
  }
  TempDir dir_;
};

TEST_F(SoundSource, OggFromALooseFileAndFromAnArchiveMemberDecodeAlike) {
  std::vector<uint8_t> ogg = WriteOgg(Tone(30000, 22050, 2, 500), 22050, 2);
  std::string loose = Put("tone.ogg", ogg);
  std::string arcPath = dir_ / "SE.QVA";
  // The 777 bytes in front put the tone at a non-zero offset, so a reader that took member
  // positions for archive positions would fail.
  ASSERT_TRUE(WriteArchiveFile(arcPath, {{"before.bin", std::vector<uint8_t>(777, 9)}, {"tone.ogg", ogg}}));
  Channel a(22050, 2), b(22050, 2);
  ASSERT_EQ(OpenOggStream(loose.c_str(), a.c.get(), &a.c->m_Ogg), 0);
  CArc arc;
  ASSERT_EQ(arc.Open(arcPath.c_str(), 0), 1);
  b.c->m_pArc = &arc;
  ASSERT_EQ(OpenOggStream("tone.ogg", b.c.get(), &b.c->m_Ogg), 0);
  std::vector<uint8_t> fromFile = a.DecodeAll(), fromMember = b.DecodeAll();
  // 30000 frames of 4 bytes are 120000, more than the 88200 one block may hold, so this also
  // checks the join between blocks.
  EXPECT_EQ(fromFile.size(), 30000u * 4) << "every frame, no more";
  EXPECT_EQ(fromFile, fromMember);
  EXPECT_GT(Rms(fromFile, 2, 0), 5000);
  EXPECT_EQ(b.c->m_nFrames, 30000u);
  EXPECT_EQ(CloseOggStream(b.c.get(), &b.c->m_Ogg), 1);
  EXPECT_EQ(b.c->m_pArc, nullptr);
  EXPECT_TRUE(arc.IsOpen()) << "the archive stays open";
  // Closing took the archive off the record, so it is set again for the next lookup.
  b.c->m_pArc = &arc;
  EXPECT_EQ(OpenOggStream("absent.ogg", b.c.get(), &b.c->m_Ogg), -1);
  EXPECT_TRUE(plat::headless::Boxes().empty()) << "a missing member is no error here";
}

TEST_F(SoundSource, OtherRatesAndChannelCountsAreConverted) {
  struct Case {
    const char* what;
    int rate, channels;
    uint32_t chRate;
    uint16_t chChannels;
  } cases[] = {{"48 kHz stereo on the music channel", 48000, 2, 44100, 2},
               {"six channels on the music channel", 44100, 6, 44100, 2},
               {"44.1 kHz stereo on an effect channel", 44100, 2, 22050, 2},
               {"22,050 Hz mono on the voice channel", 22050, 1, 44100, 1}};
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    // Each case holds 1.5 seconds of tone: 72000 frames at 48 kHz should come out as 66150 at 44.1
    // kHz, give or take 441.
    std::string p = Put("conv.ogg", WriteOgg(Tone(t.rate * 3 / 2, t.rate, t.channels, 440), t.rate, t.channels));
    Channel c(t.chRate, t.chChannels);
    ASSERT_EQ(OpenOggStream(p.c_str(), c.c.get(), &c.c->m_Ogg), 0);
    EXPECT_TRUE(c.c->m_Conv.Active());
    std::vector<uint8_t> all = c.DecodeAll();
    double frames = static_cast<double>(all.size()) / (t.chChannels * 2);
    EXPECT_NEAR(frames, t.chRate * 1.5, t.chRate * 0.01) << "one and a half seconds at the channel's rate";
    for (int side = 0; side < t.chChannels; ++side) EXPECT_GT(Rms(all, t.chChannels, side), 2000);
    // The tone keeps its pitch: count the rising zero crossings of the first side.
    const auto* s = reinterpret_cast<const int16_t*>(all.data());
    int crossings = 0;
    for (size_t i = 1; i < all.size() / 2 / t.chChannels; ++i)
      if (s[(i - 1) * t.chChannels] < 0 && s[i * t.chChannels] >= 0) ++crossings;
    // 440 Hz over 1.5 seconds makes 660 rising crossings, whatever the two rates are.
    EXPECT_NEAR(crossings, 660, 10);
  }
}

TEST_F(SoundSource, DamagedOggEndsTheBlockCleanly) {
  std::vector<uint8_t> good = WriteOgg(Noise(66150, 2), 22050, 2);  // many pages
  Channel ref(22050, 2);
  std::string gp = Put("good.ogg", good);
  ASSERT_EQ(OpenOggStream(gp.c_str(), ref.c.get(), &ref.c->m_Ogg), 0);
  std::vector<uint8_t> whole = ref.DecodeAll();
  ASSERT_EQ(whole.size(), 66150u * 4);

  std::vector<uint8_t> cut(good.begin(), good.begin() + good.size() * 6 / 10);
  // The page that starts nearest the middle of the file, with its body garbled.
  std::vector<uint8_t> bad = good;
  size_t page = 0;
  for (size_t i = bad.size() / 2; i + 4 < bad.size(); ++i)
    if (std::memcmp(&bad[i], "OggS", 4) == 0) {
      page = i;
      break;
    }
  ASSERT_GT(page, 0u);
  // Starting 40 bytes in leaves the 27 fixed bytes of the page header alone, so the page is still
  // recognised but its contents no longer match its checksum.
  for (size_t i = page + 40; i < page + 240 && i < bad.size(); ++i) bad[i] ^= 0x5A;
  for (const auto& [name, bytes] : {std::pair{"cut.ogg", cut}, std::pair{"bad.ogg", bad}}) {
    SCOPED_TRACE(name);
    std::string p = Put(name, bytes);
    Channel c(22050, 2);
    plat::headless::ClearBoxes();
    if (OpenOggStream(p.c_str(), c.c.get(), &c.c->m_Ogg) != 0) continue;  // refused whole: also clean
    std::vector<uint8_t> got = c.DecodeAll();
    EXPECT_LT(got.size(), whole.size());
    EXPECT_GT(got.size(), 0u);
    // Compares at most the first second, 88200 bytes. The file holds three seconds and the damage
    // lies further on, so these bytes must equal the undamaged decoding exactly.
    size_t same = std::min<size_t>(got.size(), 22050 * 4);
    EXPECT_TRUE(std::equal(got.begin(), got.begin() + same, whole.begin())) << "what came before the damage is whole";
    EXPECT_EQ(ReadOggPcm(&c.c->m_Ogg, c.c.get(), 0, 0), 0) << "and then nothing";
  }
}

TEST_F(SoundSource, MusicLoopEndLimitsTheBlock) {
  std::string p = Put("bgm.ogg", WriteOgg(Tone(88200, 44100, 2, 220), 44100, 2));
  Channel c(44100, 2);
  ASSERT_EQ(OpenOggStream(p.c_str(), c.c.get(), &c.c->m_Ogg), 0);
  ASSERT_EQ(ReadOggPcm(&c.c->m_Ogg, c.c.get(), 0, 1), 176400);
  // The loop end is the frame position where playing stops: 100 frames further on leaves room for
  // 400 bytes, although a whole second of the file remains.
  c.c->m_nLoopEnd = c.c->m_nFrames + 100;
  EXPECT_EQ(ReadOggPcm(&c.c->m_Ogg, c.c.get(), 0, 1), 400);
  EXPECT_EQ(c.c->m_nFrames, c.c->m_nLoopEnd);
  ASSERT_EQ(SeekOggPcm(&c.c->m_Ogg, c.c.get(), 10), 1);
  EXPECT_EQ(c.c->m_nFrames, 10u);
}

TEST_F(SoundSource, ArchiveSourceSeeksWithinItsMember) {
  std::string arcPath = dir_ / "A.QVA";
  std::vector<uint8_t> body(1000);
  // Each byte is its position modulo 256, so a value read shows where it came from. The content is
  // no Ogg stream, which does not matter to OpenArcSource: it finds the member without decoding
  // it.
  for (size_t i = 0; i < body.size(); ++i) body[i] = static_cast<uint8_t>(i);
  ASSERT_TRUE(WriteArchiveFile(arcPath, {{"pad", std::vector<uint8_t>(50, 0xEE)}, {"m.ogg", body}}));
  CArc arc;
  ASSERT_EQ(arc.Open(arcPath.c_str(), 0), 1);
  Channel c(22050, 2);
  c.c->m_pArc = &arc;
  ArcSource src;
  ASSERT_EQ(OpenArcSource(c.c.get(), "m.ogg", &src), 1);
  // The callbacks are called directly and follow the conventions of fread and fseek. Positions
  // count from the start of the member, so its end is 1000, not 1050.
  const plat::OggCallbacks& cb = g_SoundCallbacks;
  EXPECT_EQ(cb.seek(&src, 0, SEEK_END), 0);
  EXPECT_EQ(cb.tell(&src), 1000);
  uint8_t buf[64];
  EXPECT_EQ(cb.read(buf, 1, 64, &src), 0u) << "nothing past the member's end";
  // Ten back from 1000 is 990: of the 64 bytes asked for only 10 are left, and the first is 990 %
  // 256 = 222.
  EXPECT_EQ(cb.seek(&src, -10, SEEK_CUR), 0);
  EXPECT_EQ(cb.read(buf, 1, 64, &src), 10u);
  EXPECT_EQ(buf[0], 990 % 256);
  EXPECT_EQ(cb.seek(&src, 5, SEEK_SET), 0);
  EXPECT_EQ(cb.read(buf, 1, 1, &src), 1u);
  EXPECT_EQ(buf[0], 5);
  // A refused seek, with an unknown origin or a target past the end, leaves the position at 6,
  // where the one-byte read at 5 had put it. The end itself, 1000, is allowed, as the first seek
  // shows.
  EXPECT_EQ(cb.seek(&src, 0, 7), -1);
  EXPECT_EQ(cb.seek(&src, 1001, SEEK_SET), -1);
  EXPECT_EQ(cb.tell(&src), 6);
  EXPECT_EQ(OpenArcSource(c.c.get(), "none.ogg", &src), 0);
}

TEST_F(SoundSource, WavChunksFollowTheRiffRules) {
  std::vector<uint8_t> data(400);
  for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i * 7);
  struct Case {
    const char* what;
    WavSpec spec;
    bool opens;
    bool hasData;
    size_t readable;
    uint16_t cbSize;
  };
  WavSpec odd;
  // A 3-byte chunk takes up 4 bytes in the file. Without skipping the pad, the reader would look
  // for the next chunk header one byte early.
  odd.chunks = {{"LIST", {1, 2, 3}}, {"junk", {}}};
  WavSpec adpcm;
  adpcm.tag = 2;
  adpcm.bits = 4;
  adpcm.extra = {0xAA, 0xBB, 0xCC, 0xDD};
  WavSpec shortFmt;
  shortFmt.fmtBytes = 14;
  WavSpec cutExtra = adpcm;
  // 16 bytes of format and 2 for the size of the extra part leave room in 19 for only 1 of the 4
  // extra bytes.
  cutExtra.fmtBytes = 19;
  WavSpec noData;
  noData.data = false;
  WavSpec longData;
  longData.dataDeclared = 100000;
  Case cases[] = {
      {"an odd chunk is followed by its pad byte", odd, true, true, 400, 0},
      {"another format tag keeps its extra bytes", adpcm, true, true, 400, 4},
      {"a format chunk shorter than 16 bytes", shortFmt, false, false, 0, 0},
      {"extra bytes that do not all arrive", cutExtra, false, false, 0, 0},
      {"no data chunk", noData, true, false, 0, 0},
      {"data longer than the file stops at its end", longData, true, true, 400, 0},
  };
  for (const Case& t : cases) {
    SCOPED_TRACE(t.what);
    std::string p = Put("case.wav", WriteWav(t.spec, data));
    WavFile w;
    ASSERT_EQ(OpenWav(p.c_str(), nullptr, &w) == kWavOk, t.opens);
    if (!t.opens) continue;
    ASSERT_NE(w.Format(), nullptr);
    EXPECT_EQ(w.Format()->wFormatTag, t.spec.tag);
    EXPECT_EQ(w.Format()->cbSize, t.cbSize);
    if (t.cbSize) {
      EXPECT_EQ(std::vector<uint8_t>(w.m_Format.begin() + 18, w.m_Format.end()), t.spec.extra);
    }
    // A missing data chunk shows only here, since OpenWav succeeds without one. The seek has to
    // come before the first read.
    ASSERT_EQ(SeekWavData(&w) == kWavOk, t.hasData);
    if (!t.hasData) continue;
    std::vector<uint8_t> got(1000, 0);
    int count = 0;
    // Reading fills the buffer from offset 10, and count comes back as the offset reached, 410,
    // not as the number of bytes read.
    ASSERT_EQ(ReadWavData(&w, got.data(), 10, 1000, &count), kWavOk);
    EXPECT_EQ(count, 10 + static_cast<int>(t.readable));
    EXPECT_TRUE(std::equal(data.begin(), data.end(), got.begin() + 10));
    EXPECT_EQ(ReadWavData(&w, got.data(), 0, 1000, &count), kWavOk);
    EXPECT_EQ(count, 0) << "the data is read once";
    CloseWav(&w);
  }
  // Not a RIFF/WAVE file at all, or too short to say.
  for (std::vector<uint8_t> junk : {std::vector<uint8_t>{'R', 'I', 'F'}, std::vector<uint8_t>(64, 'x')}) {
    WavFile w;
    EXPECT_EQ(OpenWav(Put("junk.wav", junk).c_str(), nullptr, &w), kWavFail);
  }
}

TEST_F(SoundSource, WavOfAnotherFormatIsConvertedAndTheChannelKeepsItsOwn) {
  WavSpec s;
  s.rate = 44100;
  s.channels = 1;
  std::string p = Put("mono44.wav", WriteWav(s, SampleBytes(Tone(44100, 44100, 1, 441))));
  Channel c(22050, 2);
  ASSERT_EQ(OpenWav(p.c_str(), nullptr, &c.c->m_Wav), kWavOk);
  ASSERT_EQ(SeekWavData(&c.c->m_Wav), kWavOk);
  ASSERT_TRUE(PrepareWavConversion(&c.c->m_Wav, c.c.get()));
  EXPECT_EQ(c.c->m_pFormat->nSamplesPerSec, 22050u);
  EXPECT_EQ(c.c->m_pFormat->nChannels, 2);
  std::vector<uint8_t> out(88200 * 2);
  int total = 0, got = 0;
  for (int i = 0; i < 4; ++i) {
    // The two numbers are start and end offsets in out, so total is replaced by got, not added to
    // it. Steps of 30000 bytes split the expected 88200 over several calls, which checks that the
    // conversion carries on from one to the next.
    ASSERT_EQ(ReadWavPcm(&c.c->m_Wav, c.c.get(), out.data(), total, std::min<int>(total + 30000, out.size()), &got),
              kWavOk);
    total = got;
  }
  EXPECT_NEAR(total / 4, 22050, 64);
  out.resize(total);
  EXPECT_GT(Rms(out, 2, 0), 5000);
  EXPECT_NEAR(Rms(out, 2, 0), Rms(out, 2, 1), 1) << "mono goes to both sides";
}

}  // namespace
}  // namespace zor_test
