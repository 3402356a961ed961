/*
 * Builds picture files in memory, decodes them and compares the resulting kind, size, frame counts
 * and pixels with what went in. Files pass through the Image helper, which owns one AnimImage from
 * init to release. Stills and full-frame animations end up in one 32-bit picture, with frames
 * stacked downwards, while cell animations leave that picture empty and fill a list of blocks. An
 * AnimImage keeps its state between decodes, so several tests decode twice into the same one to
 * check what is reused, replaced or left alone.
 */
#include "gfx/AnimImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/fault.h"
#include "tests/gfx/picture_expect.h"

namespace {

using namespace zor_test;

struct Image {
  AnimImage img;
  Image() { AnimImageInit(&img); }
  ~Image() { AnimImageRelease(&img); }
  // Hands a malloc copy over, as ReadGrpFileCmp does.
  int Decode(const std::vector<uint8_t>& file) {
    // At least one byte is requested because malloc(0) may return null. The copy is not freed
    // here, whatever the decode answers, since ownership passes with the call.
    auto* copy = static_cast<uint8_t*>(std::malloc(file.size() ? file.size() : 1));
    std::memcpy(copy, file.data(), file.size());
    return AnimImageDecode(&img, copy, file.size());
  }
  // y0 counts from the top of the whole picture, so frame k of an animation starts at k times the
  // frame height.
  Pixels Rows(int y0, int rows) const {
    return ReadPixels(img.m_Picture.m_pBits + y0 * img.m_Picture.m_nPitch, img.m_Picture.Width(), rows,
                      img.m_Picture.m_nPitch);
  }
};

TEST(AnimImage, StillsDecodeToThirtyTwoBitsWithOneFrame) {
  auto idx = PatternIndices(6, 4, 1);
  auto px = PatternPixels(10, 3, 2);
  std::vector<uint8_t> alpha(24);
  // The first three pixels are transparent; after them odd positions are opaque and even ones get
  // 90, so alpha 0, partial and full all occur.
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = i < 3 ? 0 : i % 2 ? 255 : 90;
  Pixels indexed;
  for (size_t i = 0; i < idx.size(); ++i) {
    // Where alpha is 0 the expected colour is palette entry 0, whatever index the source pixel
    // had. The entry's red and blue change places in the expected pixel.
    Rgba c = TestPalette()[alpha[i] ? idx[i] : 0];
    indexed.push_back(Rgba{c.b, c.g, c.r, alpha[i]});
  }
  // An 8-bit BMP is expected to report kind 24, like a 24-bit one, because kind describes the
  // decoded result there. The wanted pixels run from the top row down for both row orders.
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int kind, w, h;
    Pixels want;
  } cases[] = {
      {"8-bit bottom-up", WriteBmp8(6, 4, idx, TestPalette()), 24, 6, 4, ThroughPalette(idx, TestPalette())},
      {"8-bit top-down", WriteBmp8(6, 4, idx, TestPalette(), {.topDown = true}), 24, 6, 4,
       ThroughPalette(idx, TestPalette())},
      // Width 10: 30 bytes of pixels and 2 of padding per row.
      {"24-bit padded", WriteBmp24(10, 3, px, {.padRows = true}), 24, 10, 3, Opaque(px)},
      {"24-bit top-down", WriteBmp24(10, 3, px, {.topDown = true, .padRows = true}), 24, 10, 3, Opaque(px)},
      {"kind -8", WriteAbmIndexed(6, 4, idx, alpha, TestPalette()), -8, 6, 4, indexed},
      {"kind 32", WriteAbm32(10, 3, px), 32, 10, 3, px},
  };
  for (const Case& c : cases) {
    Image im;
    ASSERT_EQ(im.Decode(c.file), 1) << c.what;
    EXPECT_EQ(im.img.m_nKind, c.kind) << c.what;
    EXPECT_EQ(im.img.m_nFrames, 1) << c.what;
    EXPECT_EQ(im.img.m_nSequences, 1) << c.what;
    ASSERT_EQ(im.img.m_Picture.Width(), c.w);
    ASSERT_EQ(im.img.m_Picture.Height(), c.h);
    EXPECT_EQ(im.Rows(0, c.h), c.want) << c.what;
    // A still has no cell rectangles, so even index 0 answers null.
    EXPECT_EQ(AnimImageGetCell(0, &im.img), nullptr);
  }
}

TEST(AnimImage, StillPixelsStartAtBfOffBits) {
  auto idx = PatternIndices(8, 3, 4);
  auto px = PatternPixels(8, 3, 4);
  std::vector<uint8_t> alpha(idx.size(), 255);
  for (const auto& file : {WriteBmp8(8, 3, idx, TestPalette()), WriteBmp24(8, 3, px),
                           WriteAbmIndexed(8, 3, idx, alpha, TestPalette()), WriteAbm32(8, 3, px)}) {
    Image plain, moved;
    ASSERT_EQ(plain.Decode(file), 1);
    // Twelve extra bytes stand before the pixels. A decoder that assumed they follow the headers
    // or palette directly would read the gap and give shifted rows.
    ASSERT_EQ(moved.Decode(WithPixelGap(file, 12)), 1);
    EXPECT_EQ(moved.Rows(0, 3), plain.Rows(0, 3)) << plain.img.m_nKind;
  }
}

TEST(AnimImage, SameSizeReusesThePictureAnotherSizeReplacesIt) {
  Image im;
  ASSERT_EQ(im.Decode(WriteAbm32(64, 48, PatternPixels(64, 48, 1))), 1);
  // The address is kept to tell reuse from a new allocation: the same 64 x 48 size must decode
  // into the same buffer.
  const uint8_t* bits = im.img.m_Picture.m_pBits;
  ASSERT_EQ(im.Decode(WriteAbm32(64, 48, PatternPixels(64, 48, 2))), 1);
  EXPECT_EQ(im.img.m_Picture.m_pBits, bits);
  EXPECT_EQ(im.Rows(0, 48), PatternPixels(64, 48, 2));
  // A short stream into the reused picture leaves no pixels of the one before.
  ASSERT_EQ(im.Decode(WriteAbmStream(32, 64, 48, RunStream().Copy({1, 2, 3}).Bytes())), 1);
  EXPECT_EQ(im.Rows(0, 1)[1], Rgba{});
  ASSERT_EQ(im.Decode(WriteAbm32(64, 49, PatternPixels(64, 49, 2))), 1);
  EXPECT_EQ(im.img.m_Picture.Height(), 49);
}

TEST(AnimImage, FramesAreStackedWithTheirStepTable) {
  for (int kind : {1, 3}) {
    AnimSpec spec{.kind = kind, .width = 10, .height = 5};
    for (int k = 0; k < 4; ++k) spec.frames.push_back(PatternPixels(10, 5, k));
    spec.steps = {{0, {0, 1, 2}}, {0, {3, 2, 1, 0, 1}}};
    Image im;
    ASSERT_EQ(im.Decode(WriteAbmAnim(spec)), 1);
    EXPECT_EQ(im.img.m_nKind, kind);
    EXPECT_EQ(im.img.m_nFrames, 4);
    EXPECT_EQ(im.img.m_Picture.Height(), 20);
    // Kind 1 is expected to make frame 0 opaque, while kind 3 keeps its alpha. Frame 2 below keeps
    // its alpha in both kinds.
    EXPECT_EQ(im.Rows(0, 5), kind == 1 ? Opaque(spec.frames[0]) : spec.frames[0]);
    EXPECT_EQ(im.Rows(10, 5), spec.frames[2]);  // frame 2 starts at row 2 x 5
    EXPECT_EQ(AnimImageGetStepLength(&im.img, 0), 3);
    EXPECT_EQ(AnimImageGetStepLength(&im.img, 1), 5);
    EXPECT_EQ(AnimImageGetStepLength(&im.img, 2), 1);  // past the table
    EXPECT_EQ(AnimImageGetStepLength(&im.img, 7000), 1);
  }
}

TEST(AnimImage, StepLengthWithoutATableIsOne) {
  Image im;
  // Asked before any decode, so the state left by AnimImageInit alone must already give a length
  // of 1.
  EXPECT_EQ(AnimImageGetStepLength(&im.img, 0), 1);
  ASSERT_EQ(im.Decode(WriteBmp24(4, 4, PatternPixels(4, 4, 0))), 1);
  EXPECT_EQ(AnimImageGetStepLength(&im.img, 3), 1);
}

TEST(AnimImage, CellAnimationHasBlocksAndGroupRectangles) {
  CellAnimSpec spec;
  spec.cells.push_back({0, 0, 6, 4, 'a', Opaque(PatternPixels(6, 4, 1))});
  // Group g gets a cell 1 wide and 2 high at x = g, y = 1, so the four groups stand side by side
  // over the 6 x 4 base.
  for (uint32_t g = 1; g <= 4; ++g) spec.cells.push_back({g, 1, 1, 2, static_cast<uint8_t>('a' + g), Pixels(2, Rgba{1, 1, 1, 255})});
  spec.steps = {{0, {0}}, {0, {1}}, {0, {2}}, {0, {3}}, {0, {4}}};
  Image im;
  ASSERT_EQ(im.Decode(WriteAbmCells(spec)), 1);
  EXPECT_EQ(im.img.m_nKind, 2);
  EXPECT_EQ(im.img.m_Picture.m_pBits, nullptr);
  EXPECT_EQ(im.img.m_nFrames, 5);
  EXPECT_EQ(im.img.m_nSequences, 5);
  Pixels base = ReadPixels(im.img.m_ppBlocks[0], 6, 4);
  for (int g = 1; g <= 4; ++g) {
    // This is row 1 of the base at column g. Groups 1, 2 and 4 must leave a cleared pixel there,
    // while at group 3 the base pixel stays.
    const Rgba& at = base[6 * 1 + g];
    EXPECT_EQ(at, g == 3 ? spec.cells[0].pixels[6 + g] : Rgba{}) << g;
  }
  // The five cell blocks come first, then one block for each group from index 5, so 5 + 2 belongs
  // to group 3. It holds the base pixels under that cell: 1 x 6 + 3 = 9 and 2 x 6 + 3 = 15. Groups
  // 1 to 4 fill indexes 5 to 8, which puts the end mark at 9.
  EXPECT_EQ(ReadPixels(im.img.m_ppBlocks[5 + 2], 1, 2), (Pixels{spec.cells[0].pixels[9], spec.cells[0].pixels[15]}));
  EXPECT_EQ(im.img.m_ppBlocks[9], kGrpListEnd);
  const GrpCellRect* r = AnimImageGetCell(4, &im.img);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->x, 4u);
  EXPECT_EQ(AnimImageGetCell(5, &im.img), nullptr);
}

TEST(AnimImage, BadFilesAndFailedAllocationsLeaveTheImage) {
  Image im;
  ASSERT_EQ(im.Decode(WriteAbm32(4, 4, PatternPixels(4, 4, 1))), 1);
  const uint8_t* bits = im.img.m_Picture.m_pBits;
  auto bmp = WriteBmp24(10, 3, PatternPixels(10, 3, 0), {.padRows = true});
  // Ten pixels take 30 bytes, padded to 32. Cutting 2 + 1 bytes leaves the last row with 29.
  bmp.resize(bmp.size() - 2 - 1);  // the last row's padding is not needed, its last byte is
  EXPECT_EQ(im.Decode(bmp), 0);
  EXPECT_EQ(im.Decode(std::vector<uint8_t>(20, 0)), 0);
  // The fault stays on until switched off, so it has to be cleared before anything else decodes.
  plat::SetFault(plat::Fault::kAllocation, true);
  AnimSpec spec{.kind = 3, .width = 4, .height = 4, .frames = {PatternPixels(4, 4, 0)}, .steps = {{0, {0}}}};
  EXPECT_EQ(im.Decode(WriteAbmAnim(spec)), 0);
  plat::SetFault(plat::Fault::kAllocation, false);
  // After three failures the buffer, kind and pixels are still those of the first decode, so a
  // decoder may change the image only once nothing can fail.
  EXPECT_EQ(im.img.m_Picture.m_pBits, bits);
  EXPECT_EQ(im.img.m_nKind, 32);
  EXPECT_EQ(im.Rows(0, 4), PatternPixels(4, 4, 1));
}

TEST(AnimImage, UnknownKindDecodesNothingAndAnswersOne) {
  Image im;
  auto file = PictureHeaderBytes(16, 4, 4, 54, 54);
  // An answer of 1 does not prove that pixels were produced; the caller has to look at m_nKind as
  // well.
  EXPECT_EQ(im.Decode(file), 1);
  EXPECT_EQ(im.img.m_nKind, 16);
}

}  // namespace
