// Silhouettes, tints and the tone offset over a screen rectangle.
#include "gfx/pix_tint.h"

#include <algorithm>
#include <random>

#include "tests/gfx/pix_fixture.h"

using namespace pixtest;

TEST(PixBltTint, CopyAlphaClippedAndSilhouette) {
  Buf src(3, 2), dst(3, 2);
  src.fill({200, 100, 0, 128});
  dst.fill({10, 20, 30, 40});
  // Tint towards (B, G, R) = (0, 0, 255) by half: c = s + ((t - s) * 128 >> 8).
  PixBltTint(dst.get(), src.get(), 0, 0, 3, 2, 0, 0, 0x000000FF, 128, 0);
  EXPECT_EQ(dst.at(2, 1), (Px{100, 50, 127, 128}));
  dst.fill({10, 20, 30, 40});
  PixBltTint(dst.get(), src.get(), 0, 0, 3, 2, 0, 0, 0x000000FF, 128, 1);
  EXPECT_EQ(dst.at(0, 0), (Px{PlainBlend(100, 10, 128), PlainBlend(50, 20, 128), PlainBlend(127, 30, 128), 128}));

  // The screens' half darkening: 0x80 towards black, cut to what the source holds.
  Buf big(5, 3);
  big.fill({1, 1, 1, 1});
  PixBltTintClipped(big.get(), src.get(), 0, 0, 5, 3, 1, 1, 0x80000000u, 0);
  EXPECT_EQ(big.at(0, 0), (Px{100, 50, 0, 128}));
  EXPECT_EQ(big.at(1, 0), (Px{100, 50, 0, 128}));
  EXPECT_EQ(big.at(2, 0), (Px{1, 1, 1, 1}));
  EXPECT_EQ(big.at(0, 1), (Px{1, 1, 1, 1}));

  // A negative position cuts the rectangle there instead of writing before the buffer.
  Buf grad(3, 2), cut(3, 2);
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) grad.set(x, y, {uint8_t(10 * x), uint8_t(10 * y), 0, 255});
  cut.fill({1, 1, 1, 1});
  PixBltTint(cut.get(), grad.get(), -1, -1, 3, 2, 0, 0, 0, 0, 0);  // factor 0: the source itself
  EXPECT_EQ(cut.at(0, 0), (Px{10, 10, 0, 255}));
  EXPECT_EQ(cut.at(1, 0), (Px{20, 10, 0, 255}));
  EXPECT_EQ(cut.at(2, 0), (Px{1, 1, 1, 1}));
  EXPECT_EQ(cut.at(0, 1), (Px{1, 1, 1, 1}));

  dst.fill({10, 20, 30, 40});
  PixBltSilhouetteRgb(dst.get(), src.get(), 0, 0, 3, 2, 0, 0, 0xFFFFFF);
  EXPECT_EQ(dst.at(1, 1), (Px{PlainBlend(255, 10, 128), PlainBlend(255, 20, 128), PlainBlend(255, 30, 128), 40}));
  dst.fill({10, 20, 30, 40});
  PixBltSilhouetteRgb(dst.get(), src.get(), 0, 0, 3, 2, 0, 0, 0xFF0000);  // red only
  EXPECT_EQ(dst.at(0, 0), (Px{PlainBlend(0, 10, 128), PlainBlend(0, 20, 128), PlainBlend(255, 30, 128), 40}));
}

TEST(PixToneRect, PathByOffsetsAndWidth) {
  std::vector<uint8_t> src(1280 * 720 * 4), dst(1280 * 720 * 4, 0xEE);
  for (size_t i = 0; i < src.size(); ++i) src[i] = static_cast<uint8_t>(i % 4 == 3 ? 200 : 250 - i % 4);
  auto px = [&](int x, int y) {
    Px p;
    std::memcpy(p.data(), &dst[(y * 1280 + x) * 4], 4);
    return p;
  };
  struct Case {
    plat::RECT rc;
    int r, g, b;
    int mmx;
    Px want;
  } cases[] = {
      {{0, 0, 1, 0}, 10, -10, 0, 1, {250, 239, 255, 0}},    // mixed signs: plain, alpha 0
      {{0, 0, 1, 0}, 10, 10, 10, 1, {255, 255, 255, 200}},  // all positive, even width: adds, alpha kept
      {{0, 0, 2, 0}, 10, 10, 10, 1, {255, 255, 255, 0}},    // odd width: plain
      {{0, 0, 1, 0}, -300, 0, -1, 1, {249, 249, 0, 200}},   // all <= 0: subtracts, clamped to -255
      {{0, 0, 1, 0}, 10, 10, 10, 0, {255, 255, 255, 0}},    // application flag off: plain
      {{-5, -5, 0, 0}, 0, 0, 0, 1, {250, 249, 248, 0}},     // cut to (0,0)-(0,0): odd width
  };
  for (const Case& c : cases) {
    g_cApp.m_bUseMMX = c.mmx;
    std::fill(dst.begin(), dst.end(), 0xEE);
    PixToneRect(&c.rc, dst.data(), src.data(), c.r, c.g, c.b);
    EXPECT_EQ(px(0, 0), c.want) << c.r << "," << c.g << "," << c.b << " width " << c.rc.right - c.rc.left + 1;
    EXPECT_EQ(px(0, 1), (Px{0xEE, 0xEE, 0xEE, 0xEE}));
  }
  g_cApp.m_bUseMMX = 1;
  plat::RECT corner{1278, 719, 2000, 900};
  PixToneRect(&corner, dst.data(), src.data(), 1, 1, 1);
  EXPECT_EQ(px(1279, 719), (Px{251, 250, 249, 200}));
}

namespace {

// The kernels as they were written one pixel at a time; the lanes must give these bytes.
struct TintReference {
  static int Mix(int s, int d, int a) { return d + ((s - d) * a >> 8); }
  // Cuts to the destination the way the kernels do and calls pixel(d, s) for each pixel.
  template <class F>
  static void Rows(Buf& dst, Buf& src, int dstX, int dstY, int w, int h, int srcX, int srcY, F pixel) {
    if (dstX < 0) w += dstX, srcX -= dstX, dstX = 0;
    if (dstY < 0) h += dstY, srcY -= dstY, dstY = 0;
    if (dstX >= dst->Width() || dstY >= dst->Height()) return;
    w = std::min(w, dst->Width() - dstX);
    h = std::min(h, dst->Height() - dstY);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixel(dst->Pixel(dstX + x, dstY + y), src->Pixel(srcX + x, srcY + y));
  }
  static void Silhouette(Buf& dst, Buf& src, int dx, int dy, int w, int h, int sx, int sy, int b, int g, int r) {
    const int c[3] = {b, g, r};
    Rows(dst, src, dx, dy, w, h, sx, sy, [&](uint8_t* d, const uint8_t* s) {
      for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(c[i], d[i], s[3]));
    });
  }
  static void Tint(Buf& dst, Buf& src, int dx, int dy, int w, int h, int sx, int sy, uint32_t tint, int k,
                   bool blend) {
    const int t[3] = {int(tint >> 16 & 0xFF), int(tint >> 8 & 0xFF), int(tint & 0xFF)};
    Rows(dst, src, dx, dy, w, h, sx, sy, [&](uint8_t* d, const uint8_t* s) {
      for (int i = 0; i < 3; ++i) {
        const int c = Mix(t[i], s[i], k);
        d[i] = static_cast<uint8_t>(blend ? Mix(c, d[i], s[3]) : c);
      }
      d[3] = s[3];
    });
  }
};

}  // namespace

// Random pictures, rectangles, colours and factors through every path: plain, and the MMX switch
// at each lane width, against the reference, with the edge factors 0 and 255 and arguments
// outside a byte that the lanes leave to the plain arithmetic.
TEST(PixBltTint, LanesGiveTheBytesOfThePixelArithmetic) {
  std::mt19937 rng(14);
  auto pick = [&rng](int lo, int hi) { return lo + static_cast<int>(rng() % static_cast<uint32_t>(hi - lo + 1)); };
  const int edgeFactors[] = {0, 1, 127, 128, 254, 255, 256, -3};
  for (int round = 0; round < 240; ++round) {
    const int sw = pick(1, 40), sh = pick(1, 6), dw = pick(1, 40), dh = pick(1, 6);
    const int w = pick(0, sw), h = pick(0, sh), sx = pick(0, sw - w), sy = pick(0, sh - h);
    const int dx = pick(-8, dw), dy = pick(-3, dh);
    const int kernel = round % 3;
    const int k = round % 4 == 0 ? edgeFactors[round / 4 % 8] : pick(0, 255);
    const uint32_t colour = rng() & 0xFFFFFF;
    int b = pick(0, 255), g = pick(0, 255), r = pick(0, 255);
    if (round % 17 == 0) b = 300, r = -1;  // not bytes: wrapped as the plain path wraps them
    const bool mmx = round % 2 == 1;
    SCOPED_TRACE(testing::Message() << "round " << round << " kernel " << kernel << " k " << k << " mmx " << mmx
                                    << " rect " << dx << "," << dy << " " << w << "x" << h);
    auto run = [&] {
      Buf src(sw, sh), want(dw, dh), got(dw, dh, mmx);
      src.noise(static_cast<uint32_t>(round) * 7 + 1);
      want.noise(static_cast<uint32_t>(round) * 7 + 2);
      got.noise(static_cast<uint32_t>(round) * 7 + 2);
      if (round % 5 == 0)  // the alpha extremes
        for (int y = 0; y < sh; ++y)
          for (int x = 0; x < sw; ++x) src->Pixel(x, y)[3] = (x + y) % 2 ? 255 : 0;
      if (kernel == 0) {
        TintReference::Silhouette(want, src, dx, dy, w, h, sx, sy, b, g, r);
        PixBltSilhouette(got.get(), src.get(), dx, dy, w, h, sx, sy, b, g, r);
      } else {
        TintReference::Tint(want, src, dx, dy, w, h, sx, sy, colour, k, kernel == 2);
        (kernel == 2 ? PixBltTintAlpha : PixBltTintCopy)(got.get(), src.get(), dx, dy, w, h, sx, sy, colour, k);
      }
      ASSERT_EQ(got.bytes(), want.bytes());
    };
    if (mmx)
      ForEachLaneWidth(run);
    else
      run();
  }
}
