// Copies and blends: hand-computed cases on both paths, the MMX path against the lane reference,
// clipping, and path selection by the clipped width.
#include "gfx/pix_blend.h"

#include <algorithm>

#include "gfx/pix_copy.h"
#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

TEST(PixBltAlpha, HandComputedPixelOnBothPaths) {
  struct Case {
    bool mmx;
    Px src, dst, want;
  } cases[] = {
      {false, {200, 100, 50, 255}, {0, 0, 0, 0}, {199, 99, 49, 255}},
      {true, {200, 100, 50, 255}, {0, 0, 0, 0}, {198, 99, 49, 253}},
      {false, {200, 100, 50, 0}, {10, 20, 30, 77}, {10, 20, 30, 0}},
      {true, {200, 100, 50, 0}, {10, 20, 30, 77}, {10, 20, 30, 77}},
      {false, {0, 0, 0, 128}, {255, 255, 255, 255}, {127, 127, 127, 128}},  // -127.5 rounds down
      {true, {0, 0, 0, 128}, {255, 255, 255, 255}, {127, 127, 127, 191}},
  };
  for (const Case& c : cases) {
    Buf src(2, 1), dst(2, 1, c.mmx);
    src.fill(c.src);
    dst.fill(c.dst);
    PixBltAlpha(dst.get(), src.get(), 0, 0, 2, 1, 0, 0);
    EXPECT_EQ(dst.at(0, 0), c.want) << "mmx " << c.mmx;
    EXPECT_EQ(dst.at(1, 0), c.want) << "mmx " << c.mmx;
  }
}

// Every source byte against every destination byte for every factor: the MMX path at each lane
// width matches the lane reference exactly, and differs from the plain path by at most one step in
// each colour channel, not at all for even factors.
TEST(PixBlendPaths, AllSourcesDestinationsAndFactors) {
  Buf src(256, 256), base(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) base.set(x, y, {uint8_t(y), uint8_t(255 - y), uint8_t(y ^ 0x5A), uint8_t(y)});
  Buf plain(256, 256), mmx(256, 256, true);
  for (int f = 0; f < 256; ++f) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) src.set(x, y, {uint8_t(x), uint8_t(255 - x), uint8_t(x ^ 0xA5), uint8_t(f)});
    for (int kernel = 0; kernel < 2; ++kernel) {
      const auto blend = [&](CBuffer* dst) {
        std::memcpy(dst->m_pBits, base->m_pBits, 256 * 256 * 4);
        if (kernel == 0)
          PixBltAlpha(dst, src.get(), 0, 0, 256, 256, 0, 0);
        else
          PixBltConstAlpha(dst, src.get(), 0, 0, 256, 256, 0, 0, f);
      };
      blend(plain.get());
      // The lane reference, and its distance from the plain path (the buffers are contiguous).
      std::vector<uint8_t> want(256 * 256 * 4);
      const uint8_t *s = src->m_pBits, *b = base->m_pBits, *p = plain->m_pBits;
      int worst = 0;
      for (size_t i = 0; i < want.size(); ++i) {
        want[i] = LaneBlend(s[i], b[i], f >> 1);
        if (i % 4 != 3) worst = std::max(worst, std::abs(want[i] - p[i]));
      }
      EXPECT_LE(worst, (f & 1) ? 1 : 0) << "kernel " << kernel << " f " << f;
      ForEachLaneWidth([&] {
        blend(mmx.get());
        if (std::memcmp(mmx->m_pBits, want.data(), want.size()) == 0) return;
        const size_t at = std::mismatch(want.begin(), want.end(), mmx->m_pBits).first - want.begin();
        ADD_FAILURE() << "kernel " << kernel << " f " << f << " pixel " << at / 4 << " c " << at % 4;
      });
    }
  }
}

// The opacity kernel's factor (alpha x opacity >> 8) >> 1 for every alpha and opacity, at each
// lane width: one row holds every source alpha and is blended with each opacity below 255.
TEST(PixBlendPaths, OpacityFactorForEveryAlphaAndOpacity) {
  Buf src(256, 1), start(256, 1);
  for (int x = 0; x < 256; ++x) {
    src.set(x, 0, {255, 0, 200, uint8_t(x)});
    start.set(x, 0, {0, 255, 17, 255});
  }
  ForEachLaneWidth([&] {
    Buf dst(256, 1, true);
    for (int op = 0; op < 255; ++op) {
      std::memcpy(dst->m_pBits, start->m_pBits, 256 * 4);
      PixBltAlphaOpacity(dst.get(), src.get(), 0, 0, 256, 1, 0, 0, op);
      for (int x = 0; x < 256; ++x) {
        const Px s = src.at(x, 0), d = start.at(x, 0);
        const int f = (x * op >> 8) >> 1;
        const Px want{LaneBlend(s[0], d[0], f), LaneBlend(s[1], d[1], f), LaneBlend(s[2], d[2], f),
                      LaneBlend(s[3], d[3], f)};
        ASSERT_EQ(dst.at(x, 0), want) << "opacity " << op << " alpha " << x;
      }
    }
  });
}

TEST(PixBlendPaths, MmxPathMatchesLaneReferenceForEveryKernel) {
  // A width of 38 walks the eight-, four- and two-pixel steps in every row.
  Buf src(38, 5), base(38, 5), start(38, 5);
  src.noise(1);
  base.noise(2);
  start.noise(3);
  ForEachLaneWidth([&] {
    for (int kernel = 0; kernel < 7; ++kernel) {
      Buf dst(38, 5, true);
      std::memcpy(dst->m_pBits, start->m_pBits, 38 * 5 * 4);
      const int op = 77;
      switch (kernel) {
        case 0: PixBltAlphaOpacity(dst.get(), src.get(), 0, 0, 38, 5, 0, 0, op); break;
        case 1: PixBltAdd(dst.get(), src.get(), 0, 0, 38, 5, 0, 0); break;
        case 2: PixBltSub(dst.get(), src.get(), 0, 0, 38, 5, 0, 0); break;
        case 3: PixBltOver(dst.get(), src.get(), 0, 0, 38, 5, 0, 0, base.get(), 0, 0); break;
        case 4: PixBltOverAdd(dst.get(), src.get(), 0, 0, 38, 5, 0, 0, base.get()); break;
        case 5: PixBltOverSub(dst.get(), src.get(), 0, 0, 38, 5, 0, 0, base.get()); break;
        case 6: PixBltConstAlpha(dst.get(), src.get(), 0, 0, 38, 5, 0, 0, 201); break;
      }
      for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 38; ++x) {
          Px s = src.at(x, y), b = base.at(x, y), d = start.at(x, y), want;
          for (int c = 0; c < 4; ++c) {
            const int o = LaneBlend(s[c], b[c], s[3] >> 1);
            switch (kernel) {
              case 0: want[c] = LaneBlend(s[c], d[c], (s[3] * op >> 8) >> 1); break;
              case 1: want[c] = LaneAdds(d[c], s[c]); break;
              case 2: want[c] = LaneSubs(d[c], s[c]); break;
              case 3: want[c] = static_cast<uint8_t>(o); break;
              case 4: want[c] = LaneAdds(d[c], o); break;
              case 5: want[c] = LaneSubs(d[c], o); break;
              case 6: want[c] = LaneBlend(s[c], d[c], 201 >> 1); break;
            }
          }
          ASSERT_EQ(dst.at(x, y), want) << "kernel " << kernel << " at " << x << "," << y;
        }
    }
  });
}

TEST(PixBlendPaths, PlainPathsPerKernel) {
  const Px s{200, 10, 128, 100}, d{50, 250, 128, 9}, b{0, 100, 255, 33};
  struct Case {
    int kernel;
    Px want;
  } cases[] = {
      {0, {PlainBlend(200, 50, 39), PlainBlend(10, 250, 39), 128, 39}},  // opacity 100: a = 100*100>>8
      {1, {250, 255, 255, 9}},
      {2, {0, 240, 0, 9}},
      {3, {PlainBlend(200, 0, 100), PlainBlend(10, 100, 100), PlainBlend(128, 255, 100), 100}},
      {4, {LaneAdds(50, PlainBlend(200, 0, 100)), 255, 255, 100}},
      {5, {0, LaneSubs(250, PlainBlend(10, 100, 100)), 0, 100}},
      {6, {PlainBlend(200, 50, 7), PlainBlend(10, 250, 7), 128, 9}},
  };
  for (const Case& c : cases) {
    Buf src(1, 1), dst(1, 1, true), bs(1, 1);  // width 1 is odd: the plain path even with the flag
    src.set(0, 0, s);
    dst.set(0, 0, d);
    bs.set(0, 0, b);
    switch (c.kernel) {
      case 0: PixBltAlphaOpacity(dst.get(), src.get(), 0, 0, 1, 1, 0, 0, 100); break;
      case 1: PixBltAdd(dst.get(), src.get(), 0, 0, 1, 1, 0, 0); break;
      case 2: PixBltSub(dst.get(), src.get(), 0, 0, 1, 1, 0, 0); break;
      case 3: PixBltOver(dst.get(), src.get(), 0, 0, 1, 1, 0, 0, bs.get(), 0, 0); break;
      case 4: PixBltOverAdd(dst.get(), src.get(), 0, 0, 1, 1, 0, 0, bs.get()); break;
      case 5: PixBltOverSub(dst.get(), src.get(), 0, 0, 1, 1, 0, 0, bs.get()); break;
      case 6: PixBltConstAlpha(dst.get(), src.get(), 0, 0, 1, 1, 0, 0, 7); break;
    }
    EXPECT_EQ(dst.at(0, 0), c.want) << "kernel " << c.kernel;
  }
}

TEST(PixBltAlpha, FullClippingAtNegativePositions) {
  Buf src(100, 100), dst(100, 100);
  for (int x = 0; x < 100; ++x)
    for (int y = 0; y < 100; ++y) src.set(x, y, {uint8_t(x), uint8_t(y), 0, 255});
  PixBltAlpha(dst.get(), src.get(), -30, 0, 100, 100, 0, 0);
  EXPECT_EQ(dst.at(0, 5)[0], 30 * 255 >> 8);
  EXPECT_EQ(dst.at(69, 5)[0], 99 * 255 >> 8);
  EXPECT_EQ(dst.at(70, 5), (Px{0, 0, 0, 0}));

  Buf dst2(100, 100);
  PixBltAlpha(dst2.get(), src.get(), -5, -2, 20, 10, 40, 0);
  EXPECT_EQ(dst2.at(0, 0)[0], 45 * 255 >> 8);
  EXPECT_EQ(dst2.at(0, 0)[1], 2 * 255 >> 8);
  EXPECT_EQ(dst2.at(14, 7)[0], 59 * 255 >> 8);
  EXPECT_EQ(dst2.at(15, 0)[3], 0);
  EXPECT_EQ(dst2.at(0, 8)[3], 0);
}

TEST(PixBltAlpha, NothingOutsideTheDestinationOrIntoAReleasedBuffer) {
  Buf src(4, 4), dst(4, 4);
  src.fill({9, 9, 9, 255});
  PixBltAlpha(dst.get(), src.get(), 4, 0, 4, 4, 0, 0);
  PixBltAlpha(dst.get(), src.get(), 0, -4, 4, 4, 0, 0);
  PixBltAlpha(dst.get(), src.get(), 0, 0, 0, 4, 0, 0);
  EXPECT_EQ(dst.bytes(), std::vector<uint8_t>(64, 0));
  dst->Release();
  PixBltAlpha(dst.get(), src.get(), 0, 0, 4, 4, 0, 0);
  PixBltCopy(dst.get(), src.get(), 0, 0, 4, 4, 0, 0);
}

// The path is chosen from the width left after clipping.
TEST(PixBltAlpha, PathChosenByTheClippedWidth) {
  Buf src(12, 1);
  src.fill({200, 100, 50, 255});
  Buf evenAsked(12, 1, true), oddAsked(12, 1, true);
  PixBltAlpha(evenAsked.get(), src.get(), -1, 0, 10, 1, 0, 0);  // 9 columns left: plain
  PixBltAlpha(oddAsked.get(), src.get(), -1, 0, 9, 1, 0, 0);    // 8 columns left: MMX
  EXPECT_EQ(evenAsked.at(0, 0), (Px{199, 99, 49, 255}));
  EXPECT_EQ(oddAsked.at(0, 0), (Px{198, 99, 49, 253}));
  Buf cut(8, 1, true);
  PixBltAlpha(cut.get(), src.get(), 1, 0, 12, 1, 0, 0);  // cut to 7 at the right edge: plain
  EXPECT_EQ(cut.at(1, 0), (Px{199, 99, 49, 255}));
  g_cApp.m_bUseMMX = 0;  // the flag the pointer reads decides too
  Buf off(12, 1, true);
  g_cApp.m_bUseMMX = 0;
  PixBltAlpha(off.get(), src.get(), 0, 0, 8, 1, 0, 0);
  EXPECT_EQ(off.at(0, 0), (Px{199, 99, 49, 255}));
  g_cApp.m_bUseMMX = 1;
}

// A part of a picture redrawn over what the picture was drawn on gives back exactly the pixels of
// the whole picture's draw: the part follows the path the whole draw took (the lanes for an even
// whole width on a destination with the flag, the plain path otherwise), whatever its own width
// and column, the last odd column included, and nothing beside the part is touched.
TEST(PixBltPart, ARedrawnPartEqualsTheWholeDraw) {
  struct Part {
    int x, y, w, h;
  } parts[] = {{0, 0, 40, 6}, {3, 1, 7, 2}, {10, 0, 1, 6}, {31, 2, 9, 3}, {0, 5, 39, 1}};
  for (bool flag : {false, true})
    for (int wholeW : {40, 39})
      for (bool opacity : {true, false}) {
        Buf pic(40, 6), under(40, 6), once(40, 6, flag);
        pic.noise(11);
        under.noise(29);
        auto blend = [&](CBuffer* dst, int x, int y, int w, int h, int whole) {
          if (opacity) {
            if (whole < 0) PixBltAlphaOpacity(dst, pic.get(), x, y, w, h, x, y, 178);
            else PixBltAlphaOpacityPart(dst, pic.get(), x, y, w, h, x, y, 178, whole);
          } else {
            if (whole < 0) PixBltConstAlpha(dst, pic.get(), x, y, w, h, x, y, 101);
            else PixBltConstAlphaPart(dst, pic.get(), x, y, w, h, x, y, 101, whole);
          }
        };
        PixBltCopy(once.get(), under.get(), 0, 0, 40, 6, 0, 0);
        blend(once.get(), 0, 0, wholeW, 6, -1);
        for (const Part& r : parts) {
          if (r.x + r.w > wholeW) continue;
          Buf redrawn(40, 6, flag);
          PixBltCopy(redrawn.get(), once.get(), 0, 0, 40, 6, 0, 0);
          PixBltCopy(redrawn.get(), under.get(), r.x, r.y, r.w, r.h, r.x, r.y);  // the part bare again
          blend(redrawn.get(), r.x, r.y, r.w, r.h, wholeW);
          EXPECT_EQ(redrawn.bytes(), once.bytes()) << "flag " << flag << ", whole " << wholeW << ", opacity "
                                                   << opacity << ", part at " << r.x << "," << r.y << " " << r.w
                                                   << " x " << r.h;
        }
      }
}

TEST(PixBltConstAlpha, FactorClampedAndOpacityEdges) {
  Buf src(6, 2), a(6, 2), b(6, 2);
  src.noise(7);
  a.noise(8);
  b.noise(8);
  PixBltConstAlpha(a.get(), src.get(), 0, 0, 6, 2, 0, 0, 300);
  PixBltConstAlpha(b.get(), src.get(), 0, 0, 6, 2, 0, 0, 255);
  EXPECT_EQ(a.bytes(), b.bytes());
  Buf c(6, 2), keep(6, 2);
  c.noise(9);
  keep.noise(9);
  PixBltConstAlpha(c.get(), src.get(), 0, 0, 6, 2, 0, 0, -5);
  EXPECT_EQ(c.bytes(), keep.bytes());

  Buf viaOpacity(6, 2, true), viaAlpha(6, 2, true), zero(6, 2, true), untouched(6, 2);
  viaOpacity.noise(4);
  viaAlpha.noise(4);
  PixBltAlphaOpacity(viaOpacity.get(), src.get(), 0, 0, 6, 2, 0, 0, 255);
  PixBltAlpha(viaAlpha.get(), src.get(), 0, 0, 6, 2, 0, 0);
  EXPECT_EQ(viaOpacity.bytes(), viaAlpha.bytes());
  // Opacity below 0 is 0: the colours stay and the plain path's alpha becomes 0.
  Buf neg(5, 1);
  neg.fill({1, 2, 3, 4});
  PixBltAlphaOpacity(neg.get(), src.get(), 0, 0, 5, 1, 0, 0, -9);
  EXPECT_EQ(neg.at(3, 0), (Px{1, 2, 3, 0}));
}

TEST(PixBltOver, BaseReadAtItsPositionAndSubtractWithZeroAlpha) {
  Buf src(4, 2), base(4, 2), dst(4, 2);
  src.fill({50, 50, 50, 0});
  base.set(1, 1, {10, 20, 30, 40});
  dst.fill({100, 15, 0, 200});
  PixBltOverSub(dst.get(), src.get(), 0, 0, 4, 2, 0, 0, base.get());
  EXPECT_EQ(dst.at(1, 1), (Px{90, 0, 0, 0}));
  EXPECT_EQ(dst.at(0, 0), (Px{100, 15, 0, 0}));

  // PixBltOver reads the base at its own position, clipped along with the source.
  Buf out(4, 2);
  src.fill({0, 0, 0, 0});
  PixBltOver(out.get(), src.get(), -1, 0, 3, 1, 0, 1, base.get(), 0, 1);
  EXPECT_EQ(out.at(0, 0), (Px{10, 20, 30, 0}));
}

TEST(PixBltCopy, RightBottomClippingAlsoCutsNegativePositions) {
  Buf src(6, 3), dst(4, 3);
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 3; ++y) src.set(x, y, {uint8_t(x), uint8_t(y), 7, 8});
  PixBltCopy(dst.get(), src.get(), -2, -1, 6, 3, 0, 0);
  EXPECT_EQ(dst.at(0, 0), (Px{2, 1, 7, 8}));
  EXPECT_EQ(dst.at(3, 1), (Px{5, 2, 7, 8}));
  EXPECT_EQ(dst.at(0, 2), (Px{0, 0, 0, 0}));
  PixBltCopy(dst.get(), src.get(), 1, 1, 6, 6, 0, 0);  // cut at the right and bottom
  EXPECT_EQ(dst.at(3, 2), (Px{2, 1, 7, 8}));
}

TEST(PixFillRect, ClipsAndWritesAlphaZero) {
  Buf dst(1280, 2);
  dst.fill({1, 1, 1, 1});
  PixFillRect(dst.get(), 1270, 0, 20, 1, 0x00336699);  // COLORREF: R 0x99, G 0x66, B 0x33
  EXPECT_EQ(dst.at(1269, 0), (Px{1, 1, 1, 1}));
  EXPECT_EQ(dst.at(1270, 0), (Px{0x33, 0x66, 0x99, 0}));
  EXPECT_EQ(dst.at(1279, 0), (Px{0x33, 0x66, 0x99, 0}));
  EXPECT_EQ(dst.at(1279, 1), (Px{1, 1, 1, 1}));
  PixFillRect(dst.get(), -3, -1, 5, 2, 0);
  EXPECT_EQ(dst.at(1, 0), (Px{0, 0, 0, 0}));
  EXPECT_EQ(dst.at(2, 0), (Px{1, 1, 1, 1}));
  EXPECT_EQ(dst.at(0, 1), (Px{1, 1, 1, 1}));
}

TEST(PixBlendLut8, TableOnlyWhereBytesDiffer) {
  std::vector<uint8_t> table(65536);
  for (int i = 0; i < 65536; ++i) table[i] = static_cast<uint8_t>((i >> 8) / 2 + (i & 0xFF) / 2);
  // Two rows of 3 bytes inside rows of 5: the skips step over the other 2.
  const uint8_t a[10] = {10, 20, 30, 99, 99, 40, 50, 60, 99, 99};
  const uint8_t b[10] = {10, 0, 30, 98, 98, 40, 50, 200, 98, 98};
  uint8_t out[10];
  std::memset(out, 0xEE, sizeof out);
  PixBlendLut8(a, b, out, 3, 2, 2, 2, 2, table.data());
  const uint8_t want[10] = {10, 10, 30, 0xEE, 0xEE, 40, 50, 130, 0xEE, 0xEE};
  EXPECT_EQ(0, std::memcmp(out, want, 10));
  // Equal planes never read the table.
  PixBlendLut8(a, a, out, 3, 2, 2, 2, 2, nullptr);
  EXPECT_EQ(out[7], 60);
  // Counts below 1 do nothing.
  uint8_t untouched[10];
  std::memset(untouched, 0xEE, sizeof untouched);
  PixBlendLut8(a, b, untouched, 0, 2, 0, 0, 0, table.data());
  PixBlendLut8(a, b, untouched, 3, -1, 0, 0, 0, table.data());
  EXPECT_EQ(untouched[0], 0xEE);
}
