// GrpLoad's decoding of every picture kind from bytes in memory, and its mends.
#include "gfx/GrpImageDecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/heap.h"
#include "platform/fault.h"
#include "tests/gfx/picture_expect.h"

namespace {

using namespace zor_test;

// Releases its picture when it goes out of scope, also when an ASSERT leaves the test early. Load
// can be called repeatedly on one record, which is how the tests check what a second picture
// reuses, replaces or leaves alone.
struct Record {
  GrpImage img;
  ~Record() { GrpImageRelease(&img); }
  GrpDecodeResult Load(const std::vector<uint8_t>& file, int mode = 0, int trueColour = 0, const char* name = "pic") {
    return GrpImageDecode(&img, file.data(), file.size(), name, mode, trueColour);
  }
  Pixels Rgba32(int frame = 0) const {
    // Frames lie back to back at four bytes per pixel: at 8x6, frame 1 starts at byte 192. Kind 2
    // keeps its cells in separate blocks, so its tests read m_ppBlocks instead.
    return ReadPixels(img.m_pPixels + static_cast<size_t>(frame) * img.m_nWidth * img.m_nHeight * 4, img.m_nWidth,
                      img.m_nHeight);
  }
  std::vector<uint8_t> Plane(const uint8_t* p) const { return std::vector<uint8_t>(p, p + img.m_nWidth * img.m_nHeight); }
};

// The fields a failed load must leave as they were.
struct Snapshot {
  int kind, w, h;
  // Blocks are compared by address only; a change of their contents does not show here. The name
  // is copied into a string, because an overwrite in place would otherwise change both sides of
  // the comparison.
  const void *palette, *pixels, *alpha, *steps, *groups, *blocks;
  std::string name;
  uint16_t frames, sequences;
  explicit Snapshot(const GrpImage& i)
      : kind(i.m_nKind), w(i.m_nWidth), h(i.m_nHeight), palette(i.m_pPalette), pixels(i.m_pPixels),
        alpha(i.m_pAlpha), steps(i.m_pStepTable), groups(i.m_ppGroups), blocks(i.m_ppBlocks), name(i.m_szName),
        frames(i.m_nFrames), sequences(i.m_nSequences) {}
  bool operator==(const Snapshot&) const = default;
};

constexpr int W = 8, H = 6;

TEST(GrpImageDecode, Kind8KeepsIndicesTopRowFirstAndTakesThePalette) {
  // Width 6: index rows are exactly 6 bytes, not padded to 8.
  auto idx = PatternIndices(6, H, 1);
  // Both row orders must give the same plane, so the height's sign has to decide whether rows are
  // turned over.
  for (bool topDown : {false, true}) {
    Record r;
    ASSERT_EQ(r.Load(WriteBmp8(6, H, idx, TestPalette(), {.topDown = topDown})), GrpDecodeResult::kOk);
    EXPECT_EQ(r.img.m_nKind, 8);
    EXPECT_EQ(r.Plane(r.img.m_pPixels), idx) << topDown;
    ASSERT_NE(r.img.m_pPalette, nullptr);
    // Palette entries are four bytes in B, G, R order, so this is the green of entry 3: 255 - 3 =
    // 252.
    EXPECT_EQ(r.img.m_pPalette[4 * 3 + 1], 252);
  }
}

TEST(GrpImageDecode, Kind8WithTrueColourBecomesKind24AndKeepsTheRecordsPalette) {
  auto idx = PatternIndices(6, H, 2);
  Record r;
  // Room for 256 entries of four bytes. The check at the end expects byte 13 still to be 0; taking
  // over the file's palette would have put 252 there.
  r.img.m_pPalette = static_cast<uint8_t*>(ZorAlloc(1024));
  ASSERT_EQ(r.Load(WriteBmp8(6, H, idx, TestPalette()), 0, 1), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nKind, 24);
  EXPECT_EQ(r.Rgba32(), ThroughPalette(idx, TestPalette()));
  EXPECT_EQ(r.img.m_pPalette[4 * 3 + 1], 0);
}

TEST(GrpImageDecode, Kind24RowsAreUnpaddedAndTurnedUpright) {
  // Width 5: 15-byte rows; a bottom-up file shows its last row at the top.
  auto px = PatternPixels(5, 3, 1);
  for (bool topDown : {false, true}) {
    Record r;
    ASSERT_EQ(r.Load(WriteBmp24(5, 3, px, {.topDown = topDown})), GrpDecodeResult::kOk);
    EXPECT_EQ(r.img.m_nKind, 24);
    EXPECT_EQ(r.img.m_nHeight, 3);
    // Kind 24 is held at four bytes per pixel too: a row of 15 file bytes becomes 20 bytes in the
    // record.
    EXPECT_EQ(r.Rgba32(), Opaque(px)) << topDown;
  }
}

TEST(GrpImageDecode, RunPackedStills) {
  auto idx = PatternIndices(W, H, 3);
  std::vector<uint8_t> alpha(idx.size());
  // Cycles through transparent, opaque and partly transparent pixels. The third sort has alpha 2,
  // 5, up to 47, never 0 or 255, so it stays distinct from the other two.
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = i % 3 == 0 ? 0 : i % 3 == 1 ? 255 : static_cast<uint8_t>(i);
  std::vector<uint8_t> wantIdx = idx;
  // A transparent run carries no indices, so the original index of such a pixel is lost and reads
  // back as 0.
  for (size_t i = 0; i < idx.size(); ++i) if (alpha[i] == 0) wantIdx[i] = 0;
  Record r;
  // The true-colour flag is set on purpose: unlike kind 8, which it turns into kind 24, kind -8
  // stays as it is.
  ASSERT_EQ(r.Load(WriteAbmIndexed(W, H, idx, alpha, TestPalette()), 0, 1), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nKind, -8);
  EXPECT_EQ(r.Plane(r.img.m_pPixels), wantIdx);
  EXPECT_EQ(r.Plane(r.img.m_pAlpha), alpha);
  // The file's palette is taken even with the true-colour flag.
  ASSERT_NE(r.img.m_pPalette, nullptr);
  EXPECT_EQ(r.img.m_pPalette[4 * 9 + 2], 63);

  auto px = PatternPixels(W, H, 4);
  ASSERT_EQ(r.Load(WriteAbm32(W, H, px)), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nKind, 32);
  EXPECT_EQ(r.Rgba32(), px);
  // The same record held a kind -8 picture before, so its separate alpha plane must be gone, not
  // merely unused.
  EXPECT_EQ(r.img.m_pAlpha, nullptr);
}

TEST(GrpImageDecode, StillPixelsStartAtBfOffBits) {
  auto idx = PatternIndices(W, H, 6);
  auto px = PatternPixels(W, H, 6);
  std::vector<uint8_t> alpha(idx.size(), 255);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int trueColour;
  } cases[] = {
      {"8-bit", WriteBmp8(W, H, idx, TestPalette()), 0},
      {"8-bit as 24", WriteBmp8(W, H, idx, TestPalette()), 1},
      {"24-bit", WriteBmp24(W, H, px), 0},
      {"-8", WriteAbmIndexed(W, H, idx, alpha, TestPalette()), 0},
      {"32", WriteAbm32(W, H, px), 0},
  };
  for (const Case& c : cases) {
    Record plain, moved;
    ASSERT_EQ(plain.Load(c.file, 0, c.trueColour), GrpDecodeResult::kOk) << c.what;
    // The gap shifts the pixel data by 12 bytes. A decoder that assumed pixels directly behind the
    // header or palette would read the gap and differ from the plain load.
    ASSERT_EQ(moved.Load(WithPixelGap(c.file, 12), 0, c.trueColour), GrpDecodeResult::kOk) << c.what;
    // The index kinds take one byte per pixel, 48 in all; the others take four, 192 in all.
    const size_t bytes = plain.img.m_nKind == 8 || plain.img.m_nKind == -8 ? W * H : 4 * W * H;
    EXPECT_EQ(std::vector<uint8_t>(moved.img.m_pPixels, moved.img.m_pPixels + bytes),
              std::vector<uint8_t>(plain.img.m_pPixels, plain.img.m_pPixels + bytes))
        << c.what;
  }
}

TEST(GrpImageDecode, AnimatedKindsOneAndThree) {
  for (int kind : {1, 3}) {
    AnimSpec spec{.kind = kind, .width = W, .height = H};
    for (int k = 0; k < 4; ++k) spec.frames.push_back(PatternPixels(W, H, 10 + k));
    spec.steps = {{0, {0, 1, 2}}, {1, {3, 2}}};
    Record r;
    ASSERT_EQ(r.Load(WriteAbmAnim(spec)), GrpDecodeResult::kOk);
    EXPECT_EQ(r.img.m_nKind, kind);
    EXPECT_EQ(r.img.m_nFrames, 4);
    EXPECT_EQ(r.img.m_nSequences, 2);
    // The first frame of kind 1 comes back opaque, while kind 3 keeps the alpha of its first
    // frame. Later frames keep theirs in both kinds.
    EXPECT_EQ(r.Rgba32(0), kind == 1 ? Opaque(spec.frames[0]) : spec.frames[0]);
    for (int k = 1; k < 4; ++k) EXPECT_EQ(r.Rgba32(k), spec.frames[k]) << kind << " frame " << k;
    ASSERT_NE(r.img.m_pStepTable, nullptr);
    // Each entry is a type word, a length word and its frame numbers. Entry 0 takes 2 + 3 words
    // and entry 1 takes 2 + 2, so 9 words or 18 bytes, and entry 1 starts at word 5.
    EXPECT_EQ(r.img.m_nStepTableSize, 18u);
    EXPECT_EQ(r.img.m_pStepTable[5] >> 8, 1);  // entry 1: type word, length 2, then 3 and 2
    EXPECT_EQ(r.img.m_pStepTable[6], 2);
    EXPECT_EQ(r.img.m_pStepTable[7], 3);
  }
}

TEST(GrpImageDecode, SameKindAndSizeReuseTheBlockAnimatedKindsNever) {
  Record r;
  ASSERT_EQ(r.Load(WriteBmp24(W, H, PatternPixels(W, H, 1))), GrpDecodeResult::kOk);
  const uint8_t* block = r.img.m_pPixels;
  auto second = PatternPixels(W, H, 2);
  ASSERT_EQ(r.Load(WriteBmp24(W, H, second)), GrpDecodeResult::kOk);
  // Equal kind and size keep the block's address, so pointers to the pixels survive such a reload
  // while the contents change.
  EXPECT_EQ(r.img.m_pPixels, block);
  EXPECT_EQ(r.Rgba32(), Opaque(second));

  AnimSpec spec{.kind = 1, .width = W, .height = H, .frames = {PatternPixels(W, H, 1)}, .steps = {{0, {0}}}};
  ASSERT_EQ(r.Load(WriteAbmAnim(spec)), GrpDecodeResult::kOk);
  // Held twice so that the allocator cannot hand the same address back.
  const uint8_t* anim = r.img.m_pPixels;
  void* hold = ZorAlloc(16);
  ASSERT_EQ(r.Load(WriteAbmAnim(spec)), GrpDecodeResult::kOk);
  EXPECT_NE(r.img.m_pPixels, anim);
  ZorFree(hold);
}

TEST(GrpImageDecode, ReusedBlockIsClearedPastAShortRunStream) {
  Record r;
  ASSERT_EQ(r.Load(WriteAbm32(2, 2, Pixels(4, Rgba{1, 2, 3, 255}))), GrpDecodeResult::kOk);
  // Same kind and size as the first load, so the old block is reused. The stream covers one pixel
  // of four; without clearing, the other three would still show 1, 2, 3 from the picture before.
  ASSERT_EQ(r.Load(WriteAbmStream(32, 2, 2, RunStream().Copy({7, 8, 9}).Bytes())), GrpDecodeResult::kOk);
  EXPECT_EQ(r.Rgba32(), (Pixels{{7, 8, 9, 255}, {}, {}, {}}));
}

TEST(GrpImageDecode, LoadResetsCellsAndCutsTheName) {
  Record r;
  // These values are set by hand to tell apart what a load resets, the cell count and current
  // cell, from what it keeps, the position.
  r.img.m_nCellsM1 = 2;
  r.img.m_nCurCell = 1;
  r.img.m_nX = 33;
  std::string longName(40, 'n');
  ASSERT_EQ(r.Load(WriteAbm32(2, 2, Pixels(4)), 0, 0, longName.c_str()), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nCellsM1, 0);
  EXPECT_EQ(r.img.m_nCurCell, 0);
  EXPECT_EQ(r.img.m_nX, 33);
  // The 40 characters are cut to 31, and the result must still be terminated for this string to be
  // built from it.
  EXPECT_EQ(std::string(r.img.m_szName), std::string(31, 'n'));
}

// Five groups: the base (cells 0, 1) and groups 1 to 4 of one 2x2 cell each, side by side.
CellAnimSpec FiveGroups() {
  CellAnimSpec spec;
  spec.cells.push_back({0, 0, 10, 4, 'a', PatternPixels(10, 4, 1)});
  spec.cells.push_back({0, 0, 10, 4, 'a', Opaque(PatternPixels(10, 4, 2))});
  for (uint32_t g = 1; g <= 4; ++g) {
    // Group g sits at x = 2g, y = 1, so the four rectangles fill columns 2 to 9 of rows 1 and 2
    // without overlapping. Its red-herring-free solid pixel value g tells the cells apart.
    spec.cells.push_back({2 * g, 1, 2, 2, static_cast<uint8_t>('a' + g), Pixels(4, Rgba{uint8_t(g), 0, 0, 255})});
  }
  // One entry per group, listing its cells: group 1 owns cell 2, group 2 cell 3, and so on. Group
  // 3 repeats cell 4, so its step count of 3 differs from its number of cells.
  spec.steps = {{0, {0, 1}}, {0, {2}}, {2, {3}}, {1, {4, 4, 4}}, {0, {5}}};
  return spec;
}

// Compares the rectangle at the same position in both pictures, so both must be cellW pixels wide
// and contain the rectangle; nothing is clipped here.
bool RectIs(const Pixels& cell, int cellW, int x0, int y0, int w, int h, const Pixels& from) {
  for (int y = y0; y < y0 + h; ++y) {
    for (int x = x0; x < x0 + w; ++x) {
      if (!(cell[y * cellW + x] == from[y * cellW + x])) return false;
    }
  }
  return true;
}

TEST(GrpImageDecode, CellAnimationPatchesAndClearsEveryGroupButThree) {
  CellAnimSpec spec = FiveGroups();
  Record r;
  ASSERT_EQ(r.Load(WriteAbmCells(spec)), GrpDecodeResult::kOk);
  const GrpImage& img = r.img;
  EXPECT_EQ(img.m_nKind, 2);
  EXPECT_EQ(img.m_nFrames, 6);
  EXPECT_EQ(img.m_nSequences, 5);
  const Pixels clear(40);
  // Cells 0 and 1 both belong to the base group, and the clearing must reach both, not only the
  // first.
  for (int c = 0; c < 2; ++c) {
    Pixels cell = ReadPixels(img.m_ppBlocks[c], 10, 4);
    for (int g = 1; g <= 4; ++g) {
      // Group 3's rectangle keeps the base pixels; under the other groups the base becomes zero,
      // alpha included.
      const Pixels& expect = g == 3 ? spec.cells[c].pixels : clear;
      EXPECT_TRUE(RectIs(cell, 10, 2 * g, 1, 2, 2, expect)) << "cell " << c << " group " << g;
    }
    EXPECT_TRUE(RectIs(cell, 10, 0, 0, 2, 4, spec.cells[c].pixels));  // outside every group
  }
  // Patches: the first cell's pixels under groups 1..4, cut before the clearing.
  for (int g = 1; g <= 4; ++g) {
    // The block list holds the 6 cells first, then one patch for each group after the base, so
    // group g's patch is block 6 + g - 1 and the end marker is block 10.
    Pixels patch = ReadPixels(img.m_ppBlocks[6 + g - 1], 2, 2);
    const Pixels& base = spec.cells[0].pixels;
    // Row 1 of the 10-pixel-wide base starts at index 10. For group 1 the patch is pixels 12, 13,
    // 22 and 23.
    EXPECT_EQ(patch, (Pixels{base[10 + 2 * g], base[11 + 2 * g], base[20 + 2 * g], base[21 + 2 * g]})) << g;
  }
  EXPECT_EQ(img.m_ppBlocks[10], kGrpListEnd);
  EXPECT_EQ(ReadPixels(img.m_ppBlocks[2], 2, 2), spec.cells[2].pixels);

  ASSERT_NE(img.m_ppGroups, nullptr);
  EXPECT_EQ(img.m_ppGroups[5], kGrpListEnd);
  EXPECT_EQ(img.m_ppGroups[0]->nSteps, 2);
  EXPECT_EQ(img.m_ppGroups[3]->nSteps, 3);
  EXPECT_EQ(img.m_ppGroups[2]->bRepeat, 0u);  // mouth group
  EXPECT_EQ(img.m_ppGroups[3]->bRepeat, 1u);
  EXPECT_EQ(img.m_ppGroups[4]->cell.x, 8u);

  const GrpCellRect* cell = GrpImageGetCell(&img, 4);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->x, 8u);
  // Cell numbers run to 5, but there are only five group records.
  EXPECT_EQ(GrpImageGetCell(&img, 5), nullptr);
  EXPECT_EQ(GrpImageGetCell(&img, -1), nullptr);
}

TEST(GrpImageDecode, AGroupTakesItsLastCellsHeader) {
  // Group 1 has two cells at different places: its record, patch and cleared rectangle are the
  // second cell's.
  CellAnimSpec spec;
  spec.cells.push_back({0, 0, 6, 4, 'a', Opaque(PatternPixels(6, 4, 1))});
  spec.cells.push_back({0, 0, 2, 2, 'b', Pixels(4, Rgba{1, 1, 1, 255})});
  spec.cells.push_back({3, 1, 2, 2, 'b', Pixels(4, Rgba{2, 2, 2, 255})});
  spec.steps = {{0, {0}}, {0, {1, 2}}};
  Record r;
  ASSERT_EQ(r.Load(WriteAbmCells(spec)), GrpDecodeResult::kOk);
  const GrpCellRect* cell = GrpImageGetCell(&r.img, 1);
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->x, 3u);
  EXPECT_EQ(cell->y, 1u);
  const Pixels& base = spec.cells[0].pixels;
  Pixels cell0 = ReadPixels(r.img.m_ppBlocks[0], 6, 4);
  // The group's first cell lies at (0, 0). That corner stays filled, so its rectangle was not
  // cleared.
  EXPECT_EQ(cell0[0], base[0]);
  // Indices 9 and 16 are (3, 1) and (4, 2), opposite corners of the second cell's 2x2 rectangle.
  EXPECT_EQ(cell0[6 + 3], Rgba{});
  EXPECT_EQ(cell0[12 + 4], Rgba{});
  // Three cells come before the patches, so the only patch is block 3.
  EXPECT_EQ(ReadPixels(r.img.m_ppBlocks[3], 2, 2), (Pixels{base[9], base[10], base[15], base[16]}));
}

TEST(GrpImageDecode, GetCellOfAStillPictureIsNull) {
  Record r;
  ASSERT_EQ(r.Load(WriteAbm32(2, 2, Pixels(4))), GrpDecodeResult::kOk);
  EXPECT_EQ(GrpImageGetCell(&r.img, 0), nullptr);
}

TEST(GrpImageDecode, StillAfterCellAnimationDropsTheAnimationBlocks) {
  Record r;
  ASSERT_EQ(r.Load(WriteAbmCells(FiveGroups())), GrpDecodeResult::kOk);
  // The still picture uses none of the animation's lists, so stale pointers or a frame count left
  // behind would describe cells that no longer belong to the picture.
  ASSERT_EQ(r.Load(WriteAbm32(2, 2, Pixels(4))), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_ppGroups, nullptr);
  EXPECT_EQ(r.img.m_ppBlocks, nullptr);
  EXPECT_EQ(r.img.m_pStepTable, nullptr);
  EXPECT_EQ(r.img.m_nFrames, 0);
}

TEST(GrpImageDecode, CellChecksStayWithinWhatExists) {
  // Step entry 0 names a cell that does not exist, and group 1's rectangle runs past the base
  // cell: the missing cell is skipped, the rectangle clipped.
  CellAnimSpec spec;
  spec.cells.push_back({0, 0, 4, 4, 'a', Opaque(PatternPixels(4, 4, 1))});
  spec.cells.push_back({3, 3, 3, 3, 'b', Pixels(9, Rgba{5, 5, 5, 255})});
  spec.steps = {{0, {0, 7}}, {0, {1}}};
  Record r;
  ASSERT_EQ(r.Load(WriteAbmCells(spec)), GrpDecodeResult::kOk);
  Pixels cell = ReadPixels(r.img.m_ppBlocks[0], 4, 4);
  // Of the 3x3 rectangle at (3, 3) only one pixel, index 15, lies in the 4x4 base. Its left
  // neighbour, index 14, must stay.
  EXPECT_EQ(cell[15], Rgba{});
  EXPECT_EQ(cell[14], spec.cells[0].pixels[14]);
  // The patch keeps its full 3x3 size despite the clipping: its first pixel comes from the base,
  // and what lies outside the base is zero.
  Pixels patch = ReadPixels(r.img.m_ppBlocks[2], 3, 3);
  EXPECT_EQ(patch[0], spec.cells[0].pixels[15]);
  EXPECT_EQ(patch[1], Rgba{});
}

// Overwrites four bytes at the given offset in little-endian order, as BMP headers store numbers.
// The file is taken by value, so the caller's copy stays good for the next case.
std::vector<uint8_t> With32(std::vector<uint8_t> file, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<uint8_t>(v >> (8 * i));
  return file;
}

TEST(GrpImageDecode, BadFilesAreRefusedAndTheRecordKept) {
  const auto still = WriteAbm32(W, H, PatternPixels(W, H, 1));
  const auto bmp24 = WriteBmp24(W, H, PatternPixels(W, H, 1));
  AnimSpec anim{.kind = 1, .width = W, .height = H, .frames = {PatternPixels(W, H, 1), PatternPixels(W, H, 2)},
                .steps = {{0, {0, 1}}}};
  const auto kind1 = WriteAbmAnim(anim);
  CellAnimSpec twoCells;
  twoCells.cells = {{0, 0, 4, 4, 'a', Pixels(16)}, {0, 0, 2, 2, 'b', Pixels(4)}};
  twoCells.steps = {{0, {0}}, {0, {1}}};
  const auto cells = WriteAbmCells(twoCells);
  // Two bytes of the offset are enough, as this small file is far shorter than 64 KB.
  const uint32_t cell1 = cells[66 + 4] | (cells[67 + 4] << 8);  // second entry of the offset table

  // Offsets 10, 18 and 22 are the BMP header's pixel offset, width and height. For the size limit,
  // 32767 by 32767 passes the bounds on each side, but needs 4294705156 bytes at four per pixel.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
  } cases[] = {
      {"shorter than the header", std::vector<uint8_t>(still.begin(), still.begin() + 40)},
      {"width 0", With32(still, 18, 0)},
      {"width above 32767", With32(still, 18, 32768)},
      {"height 0", With32(still, 22, 0)},
      {"height below -32767", With32(still, 22, static_cast<uint32_t>(-32768))},
      {"pixel offset past the end", With32(still, 10, 0xFFFFFFF0u)},
      {"raw rows past the end", std::vector<uint8_t>(bmp24.begin(), bmp24.end() - 1)},
      {"decoded size above the limit", With32(With32(still, 18, 32767), 22, 32767)},
      {"step table past the end", With32(kind1, 62, 0x7FFFFFFF)},
      {"frame offset past the end", With32(kind1, 70, 0xFFFFFFFF)},
      {"raw first frame past the end", With32(kind1, 66, static_cast<uint32_t>(kind1.size() - 5))},
      {"no frames", [&] { auto f = kind1; f[58] = f[59] = 0; return f; }()},
      {"animation layout cut short", std::vector<uint8_t>(kind1.begin(), kind1.begin() + 60)},
      {"cell header past the end", With32(cells, 70, static_cast<uint32_t>(cells.size() - 3))},
      {"cell of width 0", With32(cells, cell1 + 8, 0)},
      {"more groups than the count", [&] { auto f = cells; f[56] = 1; return f; }()},
      {"mode 6 picture of another size than a mask", still},
  };
  for (const Case& c : cases) {
    Record r;
    // The record first gets a good picture, so there is something a failed load could spoil. The
    // later name "other" would show up if it were stored before the checks are done.
    ASSERT_EQ(r.Load(WriteAbm32(2, 2, Pixels(4, Rgba{1, 1, 1, 255}))), GrpDecodeResult::kOk);
    Snapshot before(r.img);
    // Picks mode 6 by the start of the case's label, so renaming that case changes the test. Its
    // 8x6 file is valid in mode 0; only the mode makes it bad.
    int mode = std::string(c.what).rfind("mode 6", 0) == 0 ? 6 : 0;
    EXPECT_EQ(r.Load(c.file, mode, 0, "other"), GrpDecodeResult::kBadPicture) << c.what;
    EXPECT_EQ(Snapshot(r.img), before) << c.what;
  }
}

TEST(GrpImageDecode, NegativeHeightIsMadeAbsolute) {
  Record r;
  auto px = PatternPixels(W, H, 5);
  auto file = WriteAbm32(W, H, px);
  // For run-packed pixels the sign does not turn the rows over, unlike for raw BMP rows: the
  // pixels come back in the order they were written.
  file = With32(file, 22, static_cast<uint32_t>(-H));
  ASSERT_EQ(r.Load(file), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nHeight, H);
  EXPECT_EQ(r.Rgba32(), px);
}

TEST(GrpImageDecode, FailedAllocationLeavesTheRecordUnchanged) {
  AnimSpec anim{.kind = 3, .width = W, .height = H, .frames = {PatternPixels(W, H, 1)}, .steps = {{0, {0}}}};
  for (const auto& file : {WriteAbm32(W, H, PatternPixels(W, H, 1)), WriteAbmAnim(anim), WriteAbmCells(FiveGroups()),
                           WriteBmp8(W, H, PatternIndices(W, H, 0), TestPalette())}) {
    Record r;
    ASSERT_EQ(r.Load(WriteAbm32(2, 2, Pixels(4, Rgba{1, 1, 1, 255}))), GrpDecodeResult::kOk);
    Snapshot before(r.img);
    // The fault is on for this one load only. The check inside is an EXPECT because an ASSERT
    // would leave the test with the fault still set for later tests.
    plat::SetFault(plat::Fault::kAllocation, true);
    EXPECT_EQ(r.Load(file, 0, 0, "other"), GrpDecodeResult::kNoMemory);
    plat::SetFault(plat::Fault::kAllocation, false);
    EXPECT_EQ(Snapshot(r.img), before);
    // The snapshot sees only addresses; reading a pixel checks that the old block also kept its
    // contents.
    EXPECT_EQ(r.Rgba32()[0], (Rgba{1, 1, 1, 255}));
  }
}

TEST(GrpImageDecode, TopDownMaskGetsNoPixels) {
  Record r;
  auto file = WriteBmp8(1280, 720, std::vector<uint8_t>(1280 * 720, 200), GreyPalette(), {.topDown = true});
  ASSERT_EQ(r.Load(file, 6), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nWidth, 1280);
  // The load succeeds and the plane has its full size, but it holds zeros instead of the file's
  // 200.
  EXPECT_EQ(r.Plane(r.img.m_pPixels), std::vector<uint8_t>(1280 * 720, 0));
}

TEST(GrpImageDecode, UnknownKindIsStoredWithABlockOfTheFilesSize) {
  auto file = PictureHeaderBytes(16, 4, 4, 54, 60);
  file.resize(60, 0xAB);
  Record r;
  ASSERT_EQ(r.Load(file), GrpDecodeResult::kOk);
  EXPECT_EQ(r.img.m_nKind, 16);
  ASSERT_NE(r.img.m_pPixels, nullptr);
  // Byte 59 is the last of a block as long as the 60-byte file. The file ends in 0xAB, so the 0
  // shows that its bytes were not copied in.
  EXPECT_EQ(r.img.m_pPixels[59], 0);
}

}  // namespace
