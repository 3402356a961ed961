/*
 * Checks that a colour filter applied to a decoded sprite reaches the pixels of its frames, cells
 * and patches, and that an image with an empty name, of class 2 or with a palette stays as it was.
 * Each test encodes a small picture in memory, decodes it into a Loaded, filters it in place and
 * reads the bytes back.
 */
#include "gfx/sprite_color_filter.h"

#include <gtest/gtest.h>

#include "gfx/GrpImageDecode.h"
#include "tests/gfx/picture_expect.h"

namespace {

using namespace zor_test;

constexpr int kNegative = 5;

struct Loaded {
  GrpImage img;
  explicit Loaded(const std::vector<uint8_t>& file, int trueColour = 1) {
    GrpImageDecode(&img, file.data(), file.size(), "s", 0, trueColour);
  }
  ~Loaded() { GrpImageRelease(&img); }
};

TEST(ApplyColorFilter, EveryFrameCellAndPatchOfAnimatedKinds) {
  AnimSpec spec{.kind = 3, .width = 3, .height = 2,
                .frames = {Pixels(6, Rgba{10, 20, 30, 255}), Pixels(6, Rgba{40, 50, 60, 128})}, .steps = {{0, {0, 1}}}};
  Loaded anim(WriteAbmAnim(spec));
  ApplyColorFilter(&anim.img, kNegative);
  // The two 3 x 2 frames are read as one 3 x 4 picture, so pixel 0 belongs to the first frame and
  // pixel 11 to the second: 255 - 40 = 215.
  Pixels all = ReadPixels(anim.img.m_pPixels, 3, 4);
  EXPECT_EQ(all[0], (Rgba{245, 235, 225, 255}));
  EXPECT_EQ(all[11], (Rgba{215, 205, 195, 128}));  // the alpha byte is kept

  CellAnimSpec cells;
  cells.cells = {{0, 0, 4, 2, 'a', Pixels(8, Rgba{1, 1, 1, 255})}, {1, 0, 2, 1, 'b', Pixels(2, Rgba{2, 2, 2, 255})}};
  cells.steps = {{0, {}}, {0, {1}}};
  Loaded cell(WriteAbmCells(cells));
  ApplyColorFilter(&cell.img, kNegative);
  EXPECT_EQ(ReadPixels(cell.img.m_ppBlocks[0], 4, 2)[7], (Rgba{254, 254, 254, 255}));
  EXPECT_EQ(ReadPixels(cell.img.m_ppBlocks[1], 2, 1)[1], (Rgba{253, 253, 253, 255}));
  // 254 is 255 - 1, cell a's value inverted once; a second pass over the patch would bring back 1.
  EXPECT_EQ(ReadPixels(cell.img.m_ppBlocks[2], 2, 1)[1], (Rgba{254, 254, 254, 255}));  // the patch
}

TEST(ApplyColorFilter, OnlyShownNormalTrueColourSprites) {
  auto file = WriteAbm32(2, 1, Pixels(2, Rgba{10, 20, 30, 255}));
  Loaded hidden(file), system(file);
  hidden.img.m_szName[0] = 0;
  system.img.m_nClass = 2;
  for (GrpImage* img : {&hidden.img, &system.img}) {
    ApplyColorFilter(img, kNegative);
    // Blue would be 245 had the filter run.
    EXPECT_EQ(img->m_pPixels[0], 10);
  }
  Loaded paletted(WriteBmp8(4, 1, {1, 2, 3, 4}, TestPalette()), 0);
  ApplyColorFilter(&paletted.img, kNegative);
  EXPECT_EQ(paletted.img.m_pPixels[0], 1);
  EXPECT_EQ(paletted.img.m_pPalette[4], 1);
}

}  // namespace
