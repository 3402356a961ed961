#include "gfx/pix_tint.h"

#include "base/mmx_switch.h"
#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

namespace {

template <class Pixel>
void Rows(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, Pixel pixel) {
  PixBlitRect r{dstX, dstY, w, h, srcX, srcY};
  if (!src || !src->m_pBits || !PixClipToDest(dst, r)) return;
  for (int y = 0; y < r.h; ++y) {
    uint8_t* d = PixAt(dst, r.dstX, r.dstY + y);
    const uint8_t* s = PixAt(src, r.srcX, r.srcY + y);
    for (int i = 0; i < r.w; ++i) pixel(d + 4 * i, s + 4 * i);
  }
}

inline int Mix(int s, int d, int a) { return d + ((s - d) * a >> 8); }

// B, G, R of a COLORREF in pixel order.
struct Bgr {
  int c[3];
  explicit Bgr(uint32_t colorref)
      : c{static_cast<int>((colorref >> 16) & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
          static_cast<int>(colorref & 0xFF)} {}
};

}  // namespace

void PixBltSilhouette(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                      int b, int g, int r) {
  const int c[3] = {b, g, r};
  Rows(dst, src, dstX, dstY, w, h, srcX, srcY, [&c](uint8_t* d, const uint8_t* s) {
    for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(c[i], d[i], s[3]));
  });
}

void PixBltSilhouetteRgb(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                         uint32_t rgb) {
  PixBltSilhouette(dst, src, dstX, dstY, w, h, srcX, srcY, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void PixBltTintCopy(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                    uint32_t tint, int k) {
  const Bgr t(tint);
  Rows(dst, src, dstX, dstY, w, h, srcX, srcY, [&t, k](uint8_t* d, const uint8_t* s) {
    for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(t.c[i], s[i], k));
    d[3] = s[3];
  });
}

void PixBltTintAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                     uint32_t tint, int k) {
  const Bgr t(tint);
  Rows(dst, src, dstX, dstY, w, h, srcX, srcY, [&t, k](uint8_t* d, const uint8_t* s) {
    for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(Mix(t.c[i], s[i], k), d[i], s[3]));
    d[3] = s[3];
  });
}

void PixBltTint(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, uint32_t tint,
                int k, int blend) {
  if (blend)
    PixBltTintAlpha(dst, src, dstX, dstY, w, h, srcX, srcY, tint, k);
  else
    PixBltTintCopy(dst, src, dstX, dstY, w, h, srcX, srcY, tint, k);
}

void PixBltTintClipped(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                       uint32_t tintAndFactor, int blend) {
  if (!src) return;
  if (w > src->Width() - srcX) w = src->Width() - srcX;
  if (h > src->Height() - srcY) h = src->Height() - srcY;
  PixBltTint(dst, src, dstX, dstY, w, h, srcX, srcY, tintAndFactor & 0xFFFFFF, static_cast<int>(tintAndFactor >> 24),
             blend);
}

void PixToneRect(const plat::RECT* rect, uint8_t* dst, const uint8_t* src, int r, int g, int b) {
  constexpr int kW = 1280, kH = 720, kPitch = kW * 4;
  if (!rect || !dst || !src) return;
  auto clamp = [](int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; };
  r = clamp(r, -255, 255);
  g = clamp(g, -255, 255);
  b = clamp(b, -255, 255);
  const int x1 = rect->left < 0 ? 0 : rect->left, y1 = rect->top < 0 ? 0 : rect->top;
  const int x2 = rect->right > kW - 1 ? kW - 1 : rect->right, y2 = rect->bottom > kH - 1 ? kH - 1 : rect->bottom;
  const int w = x2 - x1 + 1;
  if (w <= 0 || y2 < y1) return;
  // The width tested is that of the rectangle after the intersection with the screen.
  const bool add = r > 0 && g > 0 && b > 0, sub = r <= 0 && g <= 0 && b <= 0;
  const bool mmx = *g_pUseMMX == 1 && (w & 1) == 0 && (add || sub);
  for (int y = y1; y <= y2; ++y) {
    uint8_t* d = dst + static_cast<intptr_t>(y) * kPitch + x1 * 4;
    const uint8_t* s = src + static_cast<intptr_t>(y) * kPitch + x1 * 4;
    if (mmx) {
      const __m128i off = add ? _mm_set1_epi32(b | g << 8 | r << 16) : _mm_set1_epi32(-b | -g << 8 | -r << 16);
      int i = 0;
      for (; i + 4 <= w; i += 4) {
        __m128i v = pixlanes::Load4(s + 4 * i);
        pixlanes::Store4(d + 4 * i, add ? _mm_adds_epu8(v, off) : _mm_subs_epu8(v, off));
      }
      for (; i < w; i += 2) {
        __m128i v = pixlanes::Load2(s + 4 * i);
        pixlanes::Store2(d + 4 * i, add ? _mm_adds_epu8(v, off) : _mm_subs_epu8(v, off));
      }
      continue;
    }
    for (int i = 0; i < w; ++i) {
      d[4 * i + 0] = static_cast<uint8_t>(clamp(s[4 * i + 0] + b, 0, 255));
      d[4 * i + 1] = static_cast<uint8_t>(clamp(s[4 * i + 1] + g, 0, 255));
      d[4 * i + 2] = static_cast<uint8_t>(clamp(s[4 * i + 2] + r, 0, 255));
      d[4 * i + 3] = 0;
    }
  }
}
