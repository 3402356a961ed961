// Transitions that mix two pictures, average them, move their rows or squeeze them.
#include "gfx/pix_trans.h"

#include <cmath>

#include "gfx/zor_rand.h"
#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

namespace {
// Two flat pictures and a destination whose alpha, 99, differs from theirs. IsFirst and IsSecond
// ask for a picture's colours with alpha 99, so they also prove that the kernel left the
// destination's alpha alone. Only dst receives the MMX switch.
struct Pair {
  Buf first, second, dst;
  Pair(int w, int h, bool mmx = false) : first(w, h), second(w, h), dst(w, h, mmx) {
    first.fill({10, 20, 30, 1});
    second.fill({210, 120, 90, 2});
    dst.fill({0, 0, 0, 99});
  }
  bool IsFirst(int x, int y) const { return dst.at(x, y) == (Px{10, 20, 30, 99}); }
  bool IsSecond(int x, int y) const { return dst.at(x, y) == (Px{210, 120, 90, 99}); }
};
}  // namespace

TEST(PixTransCrossDissolve, HalfWayAndClamp) {
  for (bool mmx : {false, true}) {
    Pair p(4, 2, mmx);
    PixTransCrossDissolve(p.dst.get(), p.first.get(), p.second.get(), 0.5f);
    // k = 128, even: both paths give the same colours; the copy takes the first picture's alpha.
    EXPECT_EQ(p.dst.at(3, 1), (Px{110, 70, 60, uint8_t(mmx ? PlainBlend(2, 1, 128) : 1)}));
    PixTransCrossDissolve(p.dst.get(), p.first.get(), p.second.get(), 3.0f);  // k 768 -> 255
    // The lanes work with k >> 1 = 127: 10 + (200 * 127 >> 7) = 208. The plain path gives 10 +
    // (200 * 255 >> 8) = 209, so the two differ by one here and neither reaches 210.
    EXPECT_EQ(p.dst.at(0, 0)[0], mmx ? LaneBlend(210, 10, 127) : PlainBlend(210, 10, 255));
  }
}

TEST(PixTransBands, VerticalAt720RowsAndHorizontalEvenWidth) {
  Pair p(2, 720);
  // The band is 0.25 * 720 = 180 rows at the top and again at the bottom, where the two pictures
  // are averaged: (10 + 210) / 2 = 110. Rows 180..539 between them still show the first picture.
  PixTransBandsV(p.dst.get(), p.first.get(), p.second.get(), 0.25f);
  const Px mixed{110, 70, 60, 99};
  EXPECT_EQ(p.dst.at(0, 0), mixed);
  EXPECT_EQ(p.dst.at(1, 179), mixed);
  EXPECT_TRUE(p.IsFirst(0, 180));
  EXPECT_TRUE(p.IsFirst(0, 539));
  EXPECT_EQ(p.dst.at(0, 540), mixed);
  EXPECT_EQ(p.dst.at(0, 719), mixed);
  // Past half: the second picture with bands of 720 - 540 = 180 rows of the first.
  Pair q(2, 720);
  PixTransBandsV(q.dst.get(), q.first.get(), q.second.get(), 0.75f);
  EXPECT_EQ(q.dst.at(0, 179), mixed);
  EXPECT_TRUE(q.IsSecond(0, 180));
  EXPECT_EQ(q.dst.at(0, 540), mixed);
  Pair end(2, 720);
  // At t = 1 the band is 720 - 720 = 0 rows, so even row 0 is the plain second picture.
  PixTransBandsV(end.dst.get(), end.first.get(), end.second.get(), 1.0f);
  EXPECT_TRUE(end.IsSecond(0, 0));

  Pair h(10, 1);
  PixTransBandsH(h.dst.get(), h.first.get(), h.second.get(), 0.3f);  // k = 3, raised to 4
  EXPECT_EQ(h.dst.at(3, 0), mixed);
  EXPECT_TRUE(h.IsFirst(4, 0));
  EXPECT_TRUE(h.IsFirst(5, 0));
  EXPECT_EQ(h.dst.at(6, 0), mixed);
}

TEST(PixTransMask, FactorsAndBothPaths) {
  // 38 is a multiple of neither 4 nor 8, so a row does not divide evenly into the four-pixel or
  // eight-pixel lanes and its last pixels are tested too.
  const int W = 38, H = 3;
  std::vector<uint8_t> mask(W * H);
  for (int i = 0; i < W * H; ++i) mask[i] = static_cast<uint8_t>(i * 37);
  mask[0] = 100;
  mask[1] = 255;
  Buf first(W, H), second(W, H);
  first.noise(1);
  second.noise(2);
  first.set(0, 0, {228, 0, 0, 0});
  second.set(0, 0, {100, 0, 0, 0});
  first.set(1, 0, {255, 0, 0, 0});
  second.set(1, 0, {0, 0, 0, 0});
  for (float t : {0.0f, 0.25f, 0.5f, 0.6f, 1.0f, -3.0f, 9.0f}) {
    Buf plain(W, H), mmx(W, H, true);
    // Both destinations start from the same noise, because bytes() compares alpha as well as
    // colour.
    plain.noise(3);
    mmx.noise(3);
    PixTransMask(plain.get(), first.get(), second.get(), mask.data(), t);
    PixTransMask(mmx.get(), first.get(), second.get(), mask.data(), t);
    EXPECT_EQ(plain.bytes(), mmx.bytes()) << t;
    const int v = static_cast<int>(t * 512.0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        int a = (mask[y * W + x] - (v - 256)) >> 1;
        // a is the first picture's weight out of 128. At t = 0, v = 0 and even mask 0 gives 256 >>
        // 1 = 128, the first picture exactly; at t = 1, v = 512 and mask 255 gives -1, clamped to
        // 0, the second. The limit of 128 also keeps the product within 255 * 128 = 32640, which
        // fits a signed 16-bit lane.
        a = std::clamp(a, 0, 128);
        Px s1 = first.at(x, y), s2 = second.at(x, y), got = plain.at(x, y);
        for (int c = 0; c < 3; ++c) ASSERT_EQ(got[c], s2[c] + ((s1[c] - s2[c]) * a >> 7)) << t << " " << x << "," << y;
      }
    if (t == 0.5f) {
      EXPECT_EQ(plain.at(0, 0)[0], 100 + (128 * 50 >> 7));  // mask 100: a = 50
      EXPECT_EQ(plain.at(1, 0)[0], 255 * 127 >> 7);         // mask 255: a = 127
    }
    if (t == 0.0f) {
      EXPECT_EQ(plain.at(5, 1)[1], first.at(5, 1)[1]);
    }
    if (t == 1.0f) {
      EXPECT_EQ(plain.at(5, 1)[1], second.at(5, 1)[1]);
    }
  }
}

TEST(PixTransDither, LevelsAndTheEndOfTheTable) {
  Pair p(10, 8);
  PixTransDither(p.dst.get(), p.first.get(), p.second.get(), 0.0f);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_TRUE(p.IsFirst(x, y));
  PixTransDither(p.dst.get(), p.first.get(), p.second.get(), 0.99f);
  EXPECT_TRUE(p.IsSecond(9, 7));
  Pair end(10, 8);  // t = 1 shows level 15, not a level past the table
  PixTransDither(end.dst.get(), end.first.get(), end.second.get(), 1.0f);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) ASSERT_TRUE(end.IsSecond(x, y));
  // Level 7 (t = 0.45): block (bx, by) uses cell bx * 4 + by.
  Pair mid(20, 16);
  PixTransDither(mid.dst.get(), mid.first.get(), mid.second.get(), 0.45f);
  for (int by = 0; by < 4; ++by)
    for (int bx = 0; bx < 5; ++bx) {
      // Blocks are 4 x 4 pixels and the pattern repeats after four of them, so block column 4 uses
      // the cells of column 0 again. A cell of 1 shows the first picture.
      const bool first = g_abDitherPattern[7][(bx % 4) * 4 + by] == 1;
      EXPECT_EQ(mid.IsFirst(bx * 4 + 3, by * 4 + 1), first) << bx << "," << by;
    }
  // Cell 6 is block column 1, row 2. It is 0 at level 6 and 1 at level 7, so a cell need not
  // change just once as the level rises, and a single threshold per cell could not replace the
  // table.
  EXPECT_EQ(g_abDitherPattern[7][6], 1);
  EXPECT_EQ(g_abDitherPattern[6][6], 0);
}

TEST(PixTransMosaic, BlockSizesAndCutEdges) {
  Buf src(1280, 48), dst(1280, 48);
  src.noise(4);
  dst.fill({0, 0, 0, 0x5C});  // a fresh buffer's alpha is 0 already; this one shows it is kept
  auto avg = [&](int x0, int y0, int x1, int y1, int c) {
    int sum = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) sum += src.at(x, y)[c];
    // A cut block is divided by the pixels it really holds: the 8 x 24 block at t = 0.5 by 192,
    // not by 24 * 24.
    return sum / ((x1 - x0) * (y1 - y0));
  };
  struct Case {
    float t;
    int x0, y0, x1, y1;  // a block, cut at the edges
  } cases[] = {
      {0.0f, 8, 8, 16, 16},
      {0.5f, 1272, 24, 1280, 48},  // 24-pixel blocks: the last column is 8 wide
      {1.0f, 1240, 40, 1280, 48},
  };
  for (const Case& c : cases) {
    PixTransMosaic(dst.get(), src.get(), c.t);
    for (int ch = 0; ch < 3; ++ch) {
      EXPECT_EQ(dst.at(c.x0, c.y0)[ch], avg(c.x0, c.y0, c.x1, c.y1, ch)) << c.t;
      EXPECT_EQ(dst.at(c.x1 - 1, c.y1 - 1)[ch], avg(c.x0, c.y0, c.x1, c.y1, ch)) << c.t;
    }
    EXPECT_EQ(dst.at(c.x0, c.y0)[3], 0x5C) << "alpha kept";
  }
}

TEST(PixTransBlur, RunningSumEqualsNaiveWindow) {
  const int W = 700;
  Buf src(W, 2);
  src.noise(6);
  for (float t : {0.0f, 0.004f, 0.00625f, 0.02f, 0.5f, 1.0f}) {
    Buf dst(W, 2);
    dst.fill({1, 1, 1, 1});
    PixTransBlur(dst.get(), src.get(), t);
    // 0.004 gives radius 1, which is a plain copy keeping the destination's alpha; 0.00625 gives
    // 2, the smallest radius that blurs, and blurring writes alpha 0.
    const int r = std::min(320, static_cast<int>(t * 320));
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < W; ++x) {
        Px got = dst.at(x, y);
        if (r < 2) {
          ASSERT_EQ(got, WithAlpha(src.at(x, y), 1)) << t;
          continue;
        }
        // The window is cut at the row's ends and the divisor shrinks with it: for r = 2, column 0
        // averages columns 0..2 and divides by 3.
        const int lo = std::max(0, x - r), hi = std::min(W - 1, x + r);
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int i = lo; i <= hi; ++i) sum += src.at(i, y)[c];
          ASSERT_EQ(got[c], sum / (hi - lo + 1)) << "t " << t << " x " << x;
        }
        ASSERT_EQ(got[3], 0);
      }
  }
  // In place gives the same picture.
  Buf a(W, 2), b(W, 2);
  a.noise(6);
  b.noise(6);
  // A running sum still needs columns to the left after they have been overwritten, so this fails
  // if the kernel reads them back from the destination.
  PixTransBlur(a.get(), a.get(), 0.1f);
  PixTransBlur(b.get(), src.get(), 0.1f);
  EXPECT_EQ(a.bytes(), b.bytes());
}

TEST(PixTransWave, RowShiftsAndPhase) {
  Buf src(16, 40), dst(16, 40);
  Coordinates(src);
  // The phase is a global that lives on between calls, so the test sets it before use and puts it
  // back to 0 at the end.
  g_fWavePhase = 0.0f;
  dst.fill({9, 9, 9, 9});
  PixTransWave(dst.get(), src.get(), 0.0f);
  EXPECT_EQ(dst.at(3, 3), WithAlpha(src.at(3, 3), 9));
  EXPECT_EQ(g_fWavePhase, 0.0f);

  PixTransWave(dst.get(), src.get(), 0.004f);  // A = 5.12
  float phi = 0.0f;
  // phi is added up in float from row to row, as a product y * 0.05f could round differently and
  // change a truncated shift. Row 10 has phi = 0.5: trunc(0.479 * 5.12) = 2, so columns 0 and 1
  // are cleared, alpha included, and column 2 shows source column 0.
  for (int y = 0; y < 40; ++y, phi += 0.05f) {
    const int s = static_cast<int>(std::sin(static_cast<double>(phi)) * (0.004f * 1280));
    for (int x = 0; x < 16; ++x) {
      const Px want = x - s >= 0 && x - s < 16 ? WithAlpha(src.at(x - s, y), 9) : Px{0, 0, 0, 0};
      ASSERT_EQ(dst.at(x, y), want) << y << "," << x << " shift " << s;
    }
  }
  EXPECT_FLOAT_EQ(g_fWavePhase, 0.1f);
  // A shift of the width or more clears the row; the phase wraps at 2 pi and below 0.
  PixTransWave(dst.get(), src.get(), 1.0f);
  EXPECT_EQ(dst.at(0, 10), (Px{0, 0, 0, 0}));
  g_fWavePhase = 6.25f;
  PixTransWave(dst.get(), src.get(), 0.5f);
  // 6.25 + 0.1 passes 2 pi, and the phase restarts at exactly 0 instead of keeping the excess.
  // Below, -0.5 + 0.1 is still negative and becomes 2 pi itself.
  EXPECT_EQ(g_fWavePhase, 0.0f);
  g_fWavePhase = -0.5f;
  PixTransWave(dst.get(), src.get(), 0.5f);
  EXPECT_FLOAT_EQ(g_fWavePhase, 6.2831855f);
  g_fWavePhase = 0.0f;
}

TEST(PixTransSqueeze, BarsAndStretch) {
  Buf src(8, 8), dst(8, 8);
  Coordinates(src);
  dst.fill({9, 9, 9, 9});
  PixTransSqueezeV(dst.get(), src.get(), 0.5f);  // b = 2, c = 2
  EXPECT_EQ(dst.at(0, 1), (Px{0, 0, 0, 0}));
  EXPECT_EQ(dst.at(7, 6), (Px{0, 0, 0, 0}));
  EXPECT_EQ(dst.at(0, 2), WithAlpha(src.at(2, 0), 9));
  // The 8 source rows are squeezed onto rows 2..5, so row 5 reads n(3) = trunc(3 * 8 / 4 + 0.5) =
  // 6. Across, source columns 2..5 are stretched onto 8: n(7) = 4 is limited to 3, plus the start
  // 2 gives 5.
  EXPECT_EQ(dst.at(7, 5), WithAlpha(src.at(5, 6), 9));
  Buf h(8, 8);
  h.fill({9, 9, 9, 9});
  PixTransSqueezeH(h.get(), src.get(), 0.5f);
  EXPECT_EQ(h.at(1, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(h.at(6, 7), (Px{0, 0, 0, 0}));
  EXPECT_EQ(h.at(2, 0), WithAlpha(src.at(0, 2), 9));
  EXPECT_EQ(h.at(5, 7), WithAlpha(src.at(6, 5), 9));
  PixTransSqueezeV(h.get(), src.get(), 1.0f);
  EXPECT_EQ(h.bytes(), std::vector<uint8_t>(8 * 8 * 4, 0));
  PixTransSqueezeH(h.get(), src.get(), 0.0f);
  // The alpha is 0 because the call at t = 1 cleared the whole buffer and the copy at t = 0 keeps
  // what it finds.
  EXPECT_EQ(h.at(4, 4), WithAlpha(src.at(4, 4), 0));
}

TEST(PixTransSmear, RunsFromTheSharedGenerator) {
  Buf src(50, 3), h(50, 3);
  src.noise(8);
  h.fill({1, 2, 3, 0x5C});  // alpha not 0 before, so writing 0 is shown
  ZorSrand(77);
  PixTransSmearH(h.get(), src.get(), 0.0f);  // L = 16
  // Seeding again replays the same numbers, so the loop must draw as the kernel does: one number
  // per run, left to right, row after row. An extra or missing draw would shift the later runs.
  ZorSrand(77);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 50;) {
      const int len = std::min(ZorRand() % 16 + 1, 50 - x);
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = 0; k < len; ++k) sum += src.at(x + k, y)[c];
        for (int k = 0; k < len; ++k) ASSERT_EQ(h.at(x + k, y)[c], sum / len);
      }
      for (int k = 0; k < len; ++k) ASSERT_EQ(h.at(x + k, y)[3], 0);
      x += len;
    }
  // Down each column, columns one after another; also in place.
  for (float t : {0.0f, 1.0f}) {
    // L is 16 at t = 0 and 272 at t = 1, where a drawn run can be far longer than the 60 rows and
    // is cut at the column's end.
    const int L = static_cast<int>(t * 256 + 16);
    Buf tall(7, 60), v(7, 60), inPlace(7, 60);
    tall.noise(9);
    inPlace.noise(9);
    ZorSrand(5);
    PixTransSmearV(v.get(), tall.get(), t);
    ZorSrand(5);
    // Each run has to be summed before it is written, or the in-place result would differ from the
    // copy.
    PixTransSmearV(inPlace.get(), inPlace.get(), t);
    EXPECT_EQ(inPlace.bytes(), v.bytes());
    ZorSrand(5);
    for (int x = 0; x < 7; ++x)
      for (int y = 0; y < 60;) {
        const int len = std::min(ZorRand() % L + 1, 60 - y);
        for (int c = 0; c < 3; ++c) {
          int sum = 0;
          for (int k = 0; k < len; ++k) sum += tall.at(x, y + k)[c];
          for (int k = 0; k < len; ++k) ASSERT_EQ(v.at(x, y + k)[c], sum / len) << t << " " << x << "," << y;
        }
        ASSERT_EQ(v.at(x, y)[3], 0);
        y += len;
      }
  }
}
