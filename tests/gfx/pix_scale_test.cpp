// Index tables, stretches, box downscales, 8-bit plane stretches and the quicksort.
#include "gfx/pix_scale.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "gfx/quick_sort_u32.h"
#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

// The tables map destination index i to n(i) = trunc(i * S / D + 0.5), limited to S - 1, and then
// add the start. The X form holds byte offsets, 4 to a pixel. For 640 onto 1280, i = 3 gives
// trunc(2.0) = 2, stored as 8; i = 1279 gives 640 and is held at 639, since 640 would read past
// the row.
TEST(PixStretchTable, RoundingAndLimit) {
  std::vector<int32_t> t(1280, -7);
  PixStretchTableX(t.data(), 640, 1280, 0);
  EXPECT_EQ(t[0], 0);
  EXPECT_EQ(t[1], 4);
  EXPECT_EQ(t[2], 4);
  EXPECT_EQ(t[3], 8);
  EXPECT_EQ(t[4], 8);
  EXPECT_EQ(t[1279], 639 * 4);
  int32_t four[4];
  PixStretchTable(four, 2, 4, 0);
  EXPECT_EQ(std::vector<int32_t>(four, four + 4), (std::vector<int32_t>{0, 1, 1, 1}));
  PixStretchTable(four, 3, 2, 10);  // 0 -> 0.5 -> 0; 1 -> 2.0 -> 2
  EXPECT_EQ(four[0], 10);
  EXPECT_EQ(four[1], 12);
  // n(1) = trunc(1 * 4 / 2 + 0.5) = 2; the start row 1 is added before the 5120-byte pitch
  // multiplies, giving 3 * 5120.
  PixStretchTableY(four, 4, 2, 1, 5120);
  EXPECT_EQ(four[1], 3 * 5120);
  four[0] = 99;
  PixStretchTable(four, 5, 0, 0);  // D below 1: untouched
  EXPECT_EQ(four[0], 99);
}

TEST(PixBltStretch, NearestNeighbourCopyAndAlphaKeepingDestinationAlpha) {
  Buf src(2, 2), dst(4, 4);
  src.set(0, 0, {10, 0, 0, 255});
  src.set(1, 0, {20, 0, 0, 0});
  src.set(0, 1, {30, 0, 0, 128});
  src.set(1, 1, {40, 0, 0, 255});
  dst.fill({100, 100, 100, 7});
  PixBltStretch(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, 2, 2, 0);
  EXPECT_EQ(dst.at(0, 0), (Px{10, 0, 0, 7}));
  EXPECT_EQ(dst.at(1, 0), (Px{20, 0, 0, 7}));
  EXPECT_EQ(dst.at(3, 3), (Px{40, 0, 0, 7}));
  EXPECT_EQ(dst.at(0, 2), (Px{30, 0, 0, 7}));
  dst.fill({100, 100, 100, 7});
  PixBltStretch(dst.get(), 0, 0, 4, 4, src.get(), 0, 0, 2, 2, 1);
  EXPECT_EQ(dst.at(0, 0), (Px{PlainBlend(10, 100, 255), PlainBlend(0, 100, 255), PlainBlend(0, 100, 255), 7}));
  EXPECT_EQ(dst.at(1, 0), (Px{100, 100, 100, 7}));
  // Row 3 reads source row 1 with alpha 128: 100 + ((0 - 100) * 128 >> 8) = 50. The destination's
  // alpha 7 survives in both modes.
  EXPECT_EQ(dst.at(0, 3), (Px{PlainBlend(30, 100, 128), 50, 50, 7}));
}

TEST(PixBltStretch, CutsToTheDestinationIncludingNegativePositions) {
  Buf src(8, 1), dst(6, 2);
  // G is 1 throughout the source, so a G of 0 in the destination marks a pixel that was not
  // written; B cannot show that, as column 0 holds 0.
  for (int x = 0; x < 8; ++x) src.set(x, 0, {uint8_t(x), 1, 0, 0});
  // 8 onto 8 at x = -3: the table is 0..7; entries 3..7 land on columns 0..4.
  PixBltStretch(dst.get(), -3, 0, 8, 1, src.get(), 0, 0, 8, 1, 0);
  EXPECT_EQ(dst.at(0, 0)[0], 3);
  EXPECT_EQ(dst.at(4, 0)[0], 7);
  EXPECT_EQ(dst.at(5, 0)[1], 0);
  EXPECT_EQ(dst.at(0, 1)[1], 0);
  // At x = 2 the destination is cut to 2 columns and the 8 source columns stretched onto them.
  Buf cut(4, 1);
  PixBltStretch(cut.get(), 2, 0, 8, 1, src.get(), 0, 0, 8, 1, 0);
  EXPECT_EQ(cut.at(2, 0)[0], 0);
  // The cut comes before the table here: 8 onto 2 gives n(1) = trunc(4.5) = 4. A negative position
  // instead skips entries of the full-size table.
  EXPECT_EQ(cut.at(3, 0)[0], 4);
  PixBltStretch(cut.get(), 4, 0, 8, 1, src.get(), 0, 0, 8, 1, 0);   // at the edge: nothing
  PixBltStretch(cut.get(), 0, 0, -1, 1, src.get(), 0, 0, 8, 1, 0);  // negative size: nothing
  EXPECT_EQ(cut.at(0, 0)[0], 0);
}

TEST(PixDownscale, BoxSumsShiftedKeepAlpha) {
  Buf src(8, 8), d2(4, 4), d4(2, 2);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.set(x, y, {uint8_t(x + 8 * y), uint8_t(255), uint8_t(x & 1), 0});
  d2.fill({0, 0, 0, 66});
  PixDownscale2x(d2.get(), 0, 0, 4, 4, src.get(), 0, 0);
  EXPECT_EQ(d2.at(1, 1), (Px{uint8_t((18 + 19 + 26 + 27) >> 2), 255, 0, 66}));  // (2 ones) >> 2 = 0
  PixDownscale4x(d4.get(), 0, 0, 2, 2, src.get(), 0, 0);
  int sum = 0;
  for (int y = 4; y < 8; ++y)
    for (int x = 4; x < 8; ++x) sum += x + 8 * y;
  // The sum is 792, and 792 >> 4 = 49 drops the remainder.
  EXPECT_EQ(d4.at(1, 1)[0], sum >> 4);
  EXPECT_EQ(d4.at(1, 1)[2], 8 >> 4);
  // A rectangle asked past either buffer is cut.
  Buf small(2, 2);
  PixDownscale2x(small.get(), 1, 1, 9, 9, src.get(), 6, 6);
  EXPECT_EQ(small.at(1, 1)[0], (54 + 55 + 62 + 63) >> 2);
}

TEST(PixStretch8, BottomUpPlaneTurnedUpright) {
  // Stored rows (a, b) then (c, d), each padded to 4 bytes as in a bitmap file.
  uint8_t plane[8] = {'a', 'b', 0, 0, 'c', 'd', 0, 0};
  CBuffer src, dst;
  src.AttachBits(8, 2, 2, plane);
  uint8_t out[16];
  dst.AttachBits(8, 4, 4, out);
  PixStretch8(&dst, &src, 2, 2);
  // Both axes use the table 0, 1, 1, 1. Upright row 0 is the row stored last, so "cddd" comes
  // first and the row stored first fills the other three.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(out), 16), "cdddabbbabbbabbb");
}

TEST(PixStretchGreyToRgba, FactorAndAlpha) {
  uint8_t grey[4] = {0, 1, 200, 255};
  CBuffer src;
  src.AttachBits(8, 4, 1, grey);
  struct Case {
    float factor;
    Px at2, at1;
  } cases[] = {
      {0.5f, {100, 100, 100, 255}, {0, 0, 0, 0}},  // trunc(1 * 0.5) = 0: transparent
      {1.0f, {200, 200, 200, 255}, {1, 1, 1, 255}},
      {7.0f, {200, 200, 200, 255}, {1, 1, 1, 255}},
      {-1.0f, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {std::nanf(""), {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  // Factors above 1 act as 1, negative ones and NaN as 0. A grey that scales to 0 is written as
  // transparent black, so inside the target the fill of 9 is replaced, not kept.
  for (const Case& c : cases) {
    Buf dst(6, 3);
    dst.fill({9, 9, 9, 9});
    PixStretchGreyToRgba(dst.get(), 1, 4, 1, &src, 4, 1, c.factor);
    EXPECT_EQ(dst.at(2, 1), c.at2) << c.factor;
    EXPECT_EQ(dst.at(1, 1), c.at1) << c.factor;
    EXPECT_EQ(dst.at(4, 1), (Px{9, 9, 9, 9}));
    EXPECT_EQ(dst.at(2, 0), (Px{9, 9, 9, 9}));
  }
  Buf two(4, 2);  // stretched 4 -> 2 wide, 1 -> 2 high; h cut to the rows below dstY
  PixStretchGreyToRgba(two.get(), 1, 2, 5, &src, 4, 1, 1.0f);
  EXPECT_EQ(two.at(1, 1), (Px{200, 200, 200, 255}));  // n(1) = trunc(1*4/2 + 0.5) = 2
}

TEST(QuickSortU32, Orders) {
  std::vector<std::vector<uint32_t>> cases = {{5, 5, 5}, {3, 1, 2}, {2, 1}, {1}, {9, 0xFFFFFFFFu, 0, 9, 3, 3, 7, 0}};
  for (auto v : cases) {
    auto want = v;
    std::sort(want.begin(), want.end());
    // Both bounds are inclusive, hence size - 1.
    QuickSortU32(v.data(), 0, static_cast<int>(v.size()) - 1);
    EXPECT_EQ(v, want);
  }
  std::vector<uint32_t> big(500);
  uint32_t s = 3;
  // The top byte has 256 possible values, so 500 entries must contain duplicates.
  for (auto& x : big) x = (s = s * 69069u + 1) >> 24;
  auto want = big;
  std::sort(want.begin(), want.end());
  QuickSortU32(big.data(), 0, 499);
  EXPECT_EQ(big, want);
  uint32_t part[5] = {9, 8, 3, 2, 1};
  // Sorting 8, 3, 2 in place gives 9, 2, 3, 8, 1; the outer 9 and 1 would both move if the bounds
  // were ignored.
  QuickSortU32(part, 1, 3);  // only a[lo..hi]
  EXPECT_EQ(part[0], 9u);
  EXPECT_EQ(part[1], 2u);
  EXPECT_EQ(part[4], 1u);
}
