// The seed corpus of the fuzz target of the Ogg source reading an archive member, made by the
// sound writer.
#include <gtest/gtest.h>

#include "tests/support/seed_files.h"
#include "tests/support/sound_writer.h"

namespace zor_test {
namespace {

TEST(OggArchiveSeeds, MadeByTheWriters) {
  // The first byte: bit 0 the ambient channel, bit 1 looping, bits 2 and 3 the music loop's start
  // and end, bit 4 a member before the sound's.
  const std::vector<uint8_t> stereo22 = WriteOgg(Tone(6615, 22050, 2, 440), 22050, 2);
  const std::vector<uint8_t> music = WriteOgg(Tone(13230, 44100, 2, 220), 44100, 2);
  SeedSet seeds;
  seeds["ambient_loop.bin"] = Flagged(0x13, stereo22);
  seeds["music_loop_end.bin"] = Flagged(0x0E, music);
  seeds["music_after_a_member.bin"] = Flagged(0x10, music);
  seeds["cut_short.bin"] = Flagged(0x12, std::vector<uint8_t>(music.begin(), music.begin() + music.size() / 2));
  EXPECT_EQ(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/oggarchive", seeds), std::vector<std::string>{});
}

}  // namespace
}  // namespace zor_test
