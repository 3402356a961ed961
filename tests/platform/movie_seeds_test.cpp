// The seed corpus of the movie stream fuzz target, made by the AVI writer: the seeds are movies
// the stream opens through its demuxer limits, with and without sound, index or a whole file.
#include <gtest/gtest.h>

#include "platform/media_stream.h"
#include "tests/support/avi_writer.h"
#include "tests/support/seed_files.h"
#include "tests/support/sound_writer.h"
#include "tests/support/temp_dir.h"

namespace zor_test {
namespace {

TEST(MovieSeeds, MadeByTheWriterAndOpenedByTheStream) {
  RawAviSpec sound;
  sound.soundRate = 8000;
  RawAviSpec noIndex;
  noIndex.index = false;
  noIndex.frames = 5;
  const std::vector<uint8_t> plain = WriteRawAvi(RawAviSpec{});
  const std::vector<uint8_t> withSound = WriteRawAvi(sound);
  // The first byte: bit 0 the extension .avi, bit 1 a seek back halfway, bits 2 to 7 the reads.
  SeedSet seeds;
  seeds["plain.bin"] = Flagged(0x09, plain);
  seeds["sound_seek.bin"] = Flagged(0x13, withSound);
  seeds["no_index.bin"] = Flagged(0x0C, WriteRawAvi(noIndex));
  seeds["cut_short.bin"] = Flagged(0x05, std::vector<uint8_t>(withSound.begin(), withSound.begin() + withSound.size() * 3 / 5));
  EXPECT_EQ(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/mediastream", seeds), std::vector<std::string>{});

  // The whole files are movies of their size, with sound where they carry it.
  TempDir dir;
  for (auto [file, audio] : {std::pair{&plain, false}, {&withSound, true}}) {
    ASSERT_TRUE(WriteHostFile(dir / "m.avi", *file));
    plat::MediaStream s;
    ASSERT_EQ(s.Open((dir / "m.avi").c_str()), plat::MediaStream::kOpened);
    EXPECT_EQ(s.Width(), 16);
    EXPECT_EQ(s.Height(), 8);
    EXPECT_EQ(s.HasAudio(), audio);
  }
}

}  // namespace
}  // namespace zor_test
