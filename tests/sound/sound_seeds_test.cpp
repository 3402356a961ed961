// The seed corpora of the Ogg source, WAV reader and lip-sync fuzz targets, made by the sound and
// lip-sync writers.
#include <gtest/gtest.h>

#include "tests/support/cog_writer.h"
#include "tests/support/seed_files.h"
#include "tests/support/sound_writer.h"

namespace zor_test {
namespace {

TEST(SoundSeeds, MadeByTheWriters) {
  const std::string root = std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/";
  // The first byte chooses the channel (bit 0: ambient), looping (bit 1) and the music loop's
  // start (bit 2) and end (bit 3).
  std::vector<uint8_t> stereo22 = WriteOgg(Tone(6615, 22050, 2, 440), 22050, 2);
  std::vector<uint8_t> music = WriteOgg(Tone(13230, 44100, 2, 220), 44100, 2);
  SeedSet ogg;
  ogg["once_converted.bin"] = Flagged(0x00, stereo22);
  ogg["loop_ambient.bin"] = Flagged(0x03, stereo22);
  ogg["music_loop_end.bin"] = Flagged(0x0E, music);
  ogg["six_channels.bin"] = Flagged(0x01, WriteOgg(Tone(2205, 22050, 6, 300), 22050, 6));
  ogg["truncated.bin"] = Flagged(0x02, std::vector<uint8_t>(music.begin(), music.begin() + music.size() / 2));
  EXPECT_EQ(CheckOrWriteSeeds(root + "oggsource", ogg), std::vector<std::string>{});

  std::vector<uint8_t> pcm = SampleBytes(Ramp(500, 2));
  WavSpec odd;
  odd.chunks = {{"LIST", {1, 2, 3}}};
  WavSpec adpcm;
  adpcm.tag = 2;
  adpcm.bits = 4;
  adpcm.extra = {1, 2, 3, 4};
  WavSpec mono8;
  mono8.channels = 1;
  mono8.bits = 8;
  mono8.rate = 11025;
  WavSpec longData;
  longData.dataDeclared = 1 << 20;
  WavSpec absurd;
  absurd.rate = 700000000;
  SeedSet wav;
  wav["absurd_rate.wav"] = WriteWav(absurd, pcm);
  wav["plain.wav"] = WriteWav(WavSpec{}, pcm);
  wav["odd_chunk.wav"] = WriteWav(odd, pcm);
  wav["adpcm.wav"] = WriteWav(adpcm, pcm);
  wav["mono8_11k.wav"] = WriteWav(mono8, std::vector<uint8_t>(pcm.begin(), pcm.begin() + 700));
  wav["long_data.wav"] = WriteWav(longData, pcm);
  EXPECT_EQ(CheckOrWriteSeeds(root + "wav", wav), std::vector<std::string>{});

  // Three spans with their end mark; sixteen and a pair past them that is never read; ten bytes,
  // shorter than the header.
  SeedSet cog;
  cog["three"] = WriteCog({{100, 200}, {300, 400}, {500, 600}});
  cog["sixteen"] = WriteCog(SixteenCogSpans(), false, {2000, 3000});
  cog["ten"] = std::vector<uint8_t>(10, 0xFF);
  EXPECT_EQ(CheckOrWriteSeeds(root + "cog", cog), std::vector<std::string>{});
}

}  // namespace
}  // namespace zor_test
