// The picture fuzz targets' seed corpora, made by the picture writers (ZOR_WRITE_SEEDS=1 rewrites
// the committed files).
#include <gtest/gtest.h>

#include "tests/gfx/picture_expect.h"
#include "tests/support/huff_packer.h"
#include "tests/support/seed_files.h"

namespace {

using namespace zor_test;

// Drops the last n bytes, for seeds that end too early. An n at or past the size gives an empty
// file, where the bare subtraction would wrap to a huge size.
std::vector<uint8_t> Cut(std::vector<uint8_t> v, size_t n) {
  v.resize(n < v.size() ? v.size() - n : 0);
  return v;
}

SeedSet StillSeeds() {
  SeedSet s;
  auto idx = PatternIndices(8, 4, 1);
  std::vector<uint8_t> alpha(32);
  // Cycles 0, 255, 100 over the 32 bytes, so fully clear, fully opaque and partial alpha stand
  // side by side: bytes 0 to 3 are 0, 255, 100, 0.
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : 100;
  s["pal8.bmp"] = WriteBmp8(8, 4, idx, TestPalette());
  s["pal8_topdown.bmp"] = WriteBmp8(8, 4, idx, TestPalette(), {.topDown = true});
  // Six index bytes are not a multiple of four, so padding has something to add to each row; a
  // width of 8 would leave nothing to pad.
  s["pal8_padded.bmp"] = WriteBmp8(6, 3, PatternIndices(6, 3, 2), TestPalette(), {.padRows = true});
  s["rgb24.bmp"] = WriteBmp24(5, 3, PatternPixels(5, 3, 1));
  s["rgb24_padded.bmp"] = WriteBmp24(5, 3, PatternPixels(5, 3, 1), {.padRows = true});
  s["rgb24_topdown.bmp"] = WriteBmp24(4, 3, PatternPixels(4, 3, 2), {.topDown = true});
  s["indexed.abm"] = WriteAbmIndexed(8, 4, idx, alpha, TestPalette());
  s["rgba32.abm"] = WriteAbm32(8, 4, PatternPixels(8, 4, 3));
  s["straddle.abm"] = WriteAbmStream(32, 2, 2, RunStream().Zero(4).Single(0x80, 1).Copy({1, 2, 3, 4, 5}).Bytes());
  s["rgba32_cut.abm"] = Cut(WriteAbm32(8, 4, PatternPixels(8, 4, 3)), 20);
  s["mask.msk"] = WriteMsk(16, 9, PatternIndices(16, 9, 4));
  return s;
}

SeedSet AnimSeeds() {
  SeedSet s;
  // Both files come from the same frames and steps and differ only in the kind.
  for (int kind : {1, 3}) {
    AnimSpec spec{.kind = kind, .width = 4, .height = 3,
                  .frames = {PatternPixels(4, 3, 1), PatternPixels(4, 3, 2), PatternPixels(4, 3, 3)},
                  .steps = {{0, {0, 1, 2}}, {1, {2, 1}}}};
    s[kind == 1 ? "anim1.abm" : "anim3.abm"] = WriteAbmAnim(spec);
  }
  CellAnimSpec cells;
  cells.cells.push_back({0, 0, 6, 4, 'a', Opaque(PatternPixels(6, 4, 1))});
  cells.cells.push_back({0, 0, 6, 4, 'a', PatternPixels(6, 4, 2)});
  // Appends entries 2 to 5, lettered 'b' to 'e', behind the two pushed above. The steps below use
  // the numbers 0 to 5, so the order of the pushes matters.
  for (uint32_t g = 1; g <= 4; ++g) cells.cells.push_back({g, 1, 1, 2, static_cast<uint8_t>('a' + g), Pixels(2, Rgba{1, 2, 3, 255})});
  cells.steps = {{0, {0, 1}}, {0, {2}}, {2, {3}}, {1, {4}}, {0, {5}}};
  s["cells.abm"] = WriteAbmCells(cells);
  // Needs the whole file stored first, since looking up a missing name would yield empty bytes.
  // Cut works on its own copy, so cells.abm stays whole.
  s["cells_cut.abm"] = Cut(s["cells.abm"], 30);
  return s;
}

SeedSet Merge(std::initializer_list<SeedSet> sets) {
  SeedSet all;
  // On a repeated name the set listed first wins, because insert keeps an entry that is already
  // there.
  for (const SeedSet& s : sets) all.insert(s.begin(), s.end());
  return all;
}

TEST(PictureSeeds, MadeByTheWriters) {
  const std::string root = std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/";
  SeedSet packed;
  packed["packed32.cmp"] = HuffPack(WriteAbm32(8, 4, PatternPixels(8, 4, 5)));
  packed["packed_cells.cmp"] = HuffPack(AnimSeeds()["cells.abm"]);
  SeedSet abm;
  for (const auto& [name, bytes] : StillSeeds()) if (name.ends_with(".abm")) abm[name] = bytes;
  SeedSet bmp;
  // Takes whatever is not .abm, so mask.msk lands among the bmp seeds too.
  for (const auto& [name, bytes] : StillSeeds()) if (!name.ends_with(".abm")) bmp[name] = bytes;

  // Comparing with an empty list, not just testing for emptiness, makes a failure print the
  // returned strings.
  EXPECT_EQ(CheckOrWriteSeeds(root + "grpload", Merge({StillSeeds(), AnimSeeds(), packed})), std::vector<std::string>{});
  EXPECT_EQ(CheckOrWriteSeeds(root + "abm", abm), std::vector<std::string>{});
  EXPECT_EQ(CheckOrWriteSeeds(root + "bmp", bmp), std::vector<std::string>{});
  EXPECT_EQ(CheckOrWriteSeeds(root + "animimage", Merge({StillSeeds(), AnimSeeds()})), std::vector<std::string>{});
}

}  // namespace
