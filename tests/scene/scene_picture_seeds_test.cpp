// The seed corpus of the scene picture holders' fuzz target, made by the picture writer: a name
// window and two message cells as the game ships them, and headers that promise more than their
// files hold or name no picture kind.
#include <gtest/gtest.h>

#include "tests/support/picture_writer.h"
#include "tests/support/seed_files.h"

namespace zor_test {
namespace {

TEST(ScenePictureSeeds, MadeByTheWriters) {
  // The first byte: bit 0 the name window; else bit 1 the name cell, or the message cell.
  std::vector<uint8_t> zeros(62, 0);
  zeros[0] = 'B';
  zeros[1] = 'M';
  std::vector<uint8_t> tall = WriteAbm32(32, 8, PatternPixels(32, 8, 3));
  tall[22] = 0x00;  // biHeight 8 becomes 0x1000 rows, with the data of 8
  tall[23] = 0x10;
  SeedSet seeds;
  seeds["name_window.bin"] = Flagged(0x01, WriteAbm32(64, 16, PatternPixels(64, 16, 1)));
  seeds["name_window_indexed.bin"] = Flagged(0x01, WriteAbmIndexed(16, 4, std::vector<uint8_t>(64, 7),
                                                                   std::vector<uint8_t>(64, 200), GreyPalette()));
  seeds["name_window_tall.bin"] = Flagged(0x01, tall);
  seeds["name_window_zeros.bin"] = Flagged(0x01, zeros);
  seeds["message_cell.bin"] = Flagged(0x00, WriteBmp24(40, 12, PatternPixels(40, 12, 2)));
  seeds["name_cell.bin"] = Flagged(0x02, WriteBmp8(16, 6, std::vector<uint8_t>(96, 3), GreyPalette(), {.padRows = true}));
  seeds["message_cell_run_packed.bin"] = Flagged(0x00, WriteAbm32(8, 8, PatternPixels(8, 8, 4)));
  EXPECT_EQ(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/scenepictures", seeds),
            std::vector<std::string>{});
}

}  // namespace
}  // namespace zor_test
