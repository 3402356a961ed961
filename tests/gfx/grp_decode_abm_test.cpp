// GrpDecodeAbm and the conversion half of GrpLoadBmp, on bytes in memory.
#include <gtest/gtest.h>

#include "gfx/GrpFile.h"
#include "tests/gfx/picture_expect.h"

namespace {

using namespace zor_test;

struct Buffer {
  CBuffer b;
  Buffer(int w, int h, Rgba fill = Rgba{}) {
    b.Create(1, w, h, nullptr);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) std::memcpy(b.Pixel(x, y), &fill, 4);
  }
  ~Buffer() { b.Release(); }
  Pixels Read(int w, int h) const { return ReadPixels(b.m_pBits, w, h, b.m_nPitch); }
};

TEST(GrpDecodeAbm, RunKindsIntoTheBuffer) {
  Buffer dst(5, 3, Rgba{7, 7, 7, 7});
  auto px = PatternPixels(5, 3, 1);
  EXPECT_EQ(GrpDecodeAbm(WriteAbm32(5, 3, px).data(), WriteAbm32(5, 3, px).size(), &dst.b), 1);
  EXPECT_EQ(dst.Read(5, 3), px);

  // Kind -8: a transparent run gives palette entry 0's colour with alpha 0.
  auto file = WriteAbmStream(-8, 5, 3, RunStream().Zero(3).Copy({4, 5}).Single(0x30, 6).Bytes(), TestPalette());
  ASSERT_EQ(GrpDecodeAbm(file.data(), file.size(), &dst.b), 1);
  Pixels got = dst.Read(5, 3);
  EXPECT_EQ(got[0], (Rgba{0, 255, 0, 0}));
  EXPECT_EQ(got[2], (Rgba{0, 255, 0, 0}));
  EXPECT_EQ(got[4], (Rgba{5, 250, 35, 255}));
  EXPECT_EQ(got[5], (Rgba{6, 249, 42, 0x30}));
  EXPECT_EQ(got[6], px[6]);  // past the end of the stream the buffer is as it was
}

TEST(GrpDecodeAbm, OtherKindsAndBadFilesAreRefusedAndLeaveTheBuffer) {
  Buffer dst(4, 4, Rgba{7, 7, 7, 7});
  // Kinds it does not decode are failures, not successes that decoded nothing: a caller would
  // otherwise show an empty picture as if it were the real one.
  std::vector<uint8_t> zeros(62, 0);
  zeros[0] = 'B';
  zeros[1] = 'M';
  for (const auto& other : {WriteBmp24(4, 4, PatternPixels(4, 4, 0)), WriteBmp8(4, 4, PatternIndices(4, 4, 1), TestPalette()), zeros}) {
    EXPECT_EQ(GrpDecodeAbm(other.data(), other.size(), &dst.b), 0);
    EXPECT_EQ(dst.Read(4, 4)[0], (Rgba{7, 7, 7, 7}));
  }
  auto big = WriteAbm32(5, 4, PatternPixels(5, 4, 0));
  EXPECT_EQ(GrpDecodeAbm(big.data(), big.size(), &dst.b), 0);  // the buffer is smaller than the picture
  EXPECT_EQ(GrpDecodeAbm(big.data(), 30, &dst.b), 0);
  EXPECT_EQ(dst.Read(4, 4)[0], (Rgba{7, 7, 7, 7}));
}

TEST(GrpLoadBmp, ConvertsUprightAndKeepsAlpha) {
  auto idx = PatternIndices(6, 3, 2);
  auto px = PatternPixels(5, 3, 3);
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int w;
    Pixels want;
  } cases[] = {
      {"8-bit padded", WriteBmp8(6, 3, idx, TestPalette(), {.padRows = true}), 6, ThroughPalette(idx, TestPalette())},
      {"8-bit top-down", WriteBmp8(6, 3, idx, TestPalette(), {.topDown = true, .padRows = true}), 6,
       ThroughPalette(idx, TestPalette())},
      {"24-bit padded", WriteBmp24(5, 3, px, {.padRows = true}), 5, Opaque(px)},
  };
  for (const Case& c : cases) {
    Buffer dst(8, 4, Rgba{1, 1, 1, 77});
    ASSERT_EQ(GrpLoadBmpFromMemory(c.file.data(), c.file.size(), &dst.b), 1) << c.what;
    Pixels got = dst.Read(8, 4);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < c.w; ++x) {
        Rgba want = c.want[y * c.w + x];
        want.a = 77;
        EXPECT_EQ(got[y * 8 + x], want) << c.what << " " << x << "," << y;
      }
    }
    EXPECT_EQ(got[3 * 8], (Rgba{1, 1, 1, 77}));
  }
}

TEST(GrpLoadBmp, EightBitPixelsAtBfOffBitsOtherBitCountsAt54) {
  auto idx = PatternIndices(8, 3, 5);
  auto px = PatternPixels(8, 3, 5);
  auto bmp24 = WriteBmp24(8, 3, px);
  bmp24[11] = 0x04;  // bfOffBits 1078: not what a 24-bit picture is read by
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    Pixels want;
  } cases[] = {
      {"8-bit with a gap", WithPixelGap(WriteBmp8(8, 3, idx, TestPalette()), 12), ThroughPalette(idx, TestPalette())},
      {"24-bit", bmp24, Opaque(px)},
  };
  for (const Case& c : cases) {
    Buffer dst(8, 3, Rgba{0, 0, 0, 255});
    ASSERT_EQ(GrpLoadBmpFromMemory(c.file.data(), c.file.size(), &dst.b), 1) << c.what;
    EXPECT_EQ(dst.Read(8, 3), c.want) << c.what;
  }
  Buffer dst(8, 3);
  auto abm = WithPixelGap(WriteAbm32(8, 3, px), 12);
  ASSERT_EQ(GrpDecodeAbm(abm.data(), abm.size(), &dst.b), 1);
  EXPECT_EQ(dst.Read(8, 3), px);
}

TEST(GrpLoadBmp, ShortFileIsRefused) {
  auto file = WriteBmp24(5, 3, PatternPixels(5, 3, 3), {.padRows = true});
  Buffer dst(5, 3);
  EXPECT_EQ(GrpLoadBmpFromMemory(file.data(), file.size() - 1, &dst.b), 1);  // the last row's padding byte
  EXPECT_EQ(GrpLoadBmpFromMemory(file.data(), file.size() - 2, &dst.b), 0);
  EXPECT_EQ(GrpLoadBmpFromMemory(file.data(), 50, &dst.b), 0);
}

}  // namespace
