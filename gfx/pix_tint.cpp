#include "gfx/pix_tint.h"

#include "base/mmx_switch.h"
#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

#if !ZOR_PIX_SSE2 || !ZOR_PIX_AVX2
#error "the MMX paths of the pixel kernels are written with SSE2 and AVX2"
#endif

#if defined(__GNUC__) && !defined(__clang__)
// As in pix_blend.cpp: the captureless AVX2 lambdas are never converted to function pointers.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {
using namespace pixlanes;

template <class L>
ZOR_AVX2 int WideSteps(uint8_t* d, const uint8_t* s, int w, const L& lanes) {
  int i = 0;
  for (; i + 8 <= w; i += 8) Store8(d + 4 * i, lanes(Load8(s + 4 * i), Load8(d + 4 * i)));
  return i;
}

// Walks the clipped rectangle. pixel(d, s) is the arithmetic of one pixel; lanes(s, d) computes
// the same bytes for four or eight packed pixels, so when `lanes` is true (the destination's MMX
// switch, and arguments the lanes hold exactly) it takes every group of four (or eight) and
// pixel() the rest of the row.
template <class Pixel, class L>
void Rows(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, bool lanes,
          Pixel pixel, const L& lanesOf) {
  PixBlitRect r{dstX, dstY, w, h, srcX, srcY};
  if (!src || !src->m_pBits || !PixClipToDest(dst, r)) return;
  lanes = lanes && dst->UsesMMX();
  const bool wide = lanes && PixWideLanes();
  for (int y = 0; y < r.h; ++y) {
    uint8_t* d = PixAt(dst, r.dstX, r.dstY + y);
    const uint8_t* s = PixAt(src, r.srcX, r.srcY + y);
    int i = 0;
    if (lanes) {
      if (wide) i = WideSteps(d, s, r.w, lanesOf);
      for (; i + 4 <= r.w; i += 4) Store4(d + 4 * i, lanesOf(Load4(s + 4 * i), Load4(d + 4 * i)));
    }
    for (; i < r.w; ++i) pixel(d + 4 * i, s + 4 * i);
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

inline bool IsByte(int v) { return v >= 0 && v <= 255; }

// For bytes c, d and a factor a in 0..255, Mix(c, d, a) = (d * (256 - a) + c * a) >> 8: the sum
// is at most 255 * 256, so the lanes compute it on unsigned 16-bit words exactly, with no sign
// and no saturation. Even words hold B and R, odd words G and A (see pix_lanes.h); `c` is the
// precomputed c * a or the factor spread per pixel.
constexpr int kAlphaMask = static_cast<int>(0xFF000000u);

inline __m128i SpreadAlpha(__m128i s) { return SpreadFactors(_mm_srli_epi32(s, 24)); }
ZOR_AVX2 inline __m256i SpreadAlpha(__m256i s) { return SpreadFactors(_mm256_srli_epi32(s, 24)); }

// (x * (256 - a) + y * a) >> 8 on words, a spread.
inline __m128i MixWords(__m128i y, __m128i x, __m128i a) {
  const __m128i inv = _mm_sub_epi16(_mm_set1_epi16(256), a);
  return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(x, inv), _mm_mullo_epi16(y, a)), 8);
}
ZOR_AVX2 inline __m256i MixWords(__m256i y, __m256i x, __m256i a) {
  const __m256i inv = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
  return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(x, inv), _mm256_mullo_epi16(y, a)), 8);
}
// Even and odd words back to packed pixels.
inline __m128i Pack(__m128i even, __m128i odd) { return _mm_or_si128(even, _mm_slli_epi16(odd, 8)); }
ZOR_AVX2 inline __m256i Pack(__m256i even, __m256i odd) { return _mm256_or_si256(even, _mm256_slli_epi16(odd, 8)); }
// B, G, R of rgb with the alpha byte of alpha.
inline __m128i WithAlphaOf(__m128i rgb, __m128i alpha) {
  const __m128i m = _mm_set1_epi32(kAlphaMask);
  return _mm_or_si128(_mm_andnot_si128(m, rgb), _mm_and_si128(m, alpha));
}
ZOR_AVX2 inline __m256i WithAlphaOf(__m256i rgb, __m256i alpha) {
  const __m256i m = _mm256_set1_epi32(kAlphaMask);
  return _mm256_or_si256(_mm256_andnot_si256(m, rgb), _mm256_and_si256(m, alpha));
}

// The tint's words: s * (256 - k) + t * k >> 8 with tk = t * k and inv = 256 - k as words.
struct TintWords {
  int16_t inv, tkEven[2], tkOdd[2];
  TintWords(const Bgr& t, int k)
      : inv(static_cast<int16_t>(256 - k)),
        tkEven{static_cast<int16_t>(t.c[0] * k), static_cast<int16_t>(t.c[2] * k)},
        tkOdd{static_cast<int16_t>(t.c[1] * k), 0} {}
  __m128i Even(__m128i s) const {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(Even16(s), _mm_set1_epi16(inv)),
                                        _mm_set1_epi32(Pair(tkEven))),
                          8);
  }
  __m128i Odd(__m128i s) const {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(Odd16(s), _mm_set1_epi16(inv)),
                                        _mm_set1_epi32(Pair(tkOdd))),
                          8);
  }
  ZOR_AVX2 __m256i Even(__m256i s) const {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(Even16(s), _mm256_set1_epi16(inv)),
                                              _mm256_set1_epi32(Pair(tkEven))),
                             8);
  }
  ZOR_AVX2 __m256i Odd(__m256i s) const {
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(Odd16(s), _mm256_set1_epi16(inv)),
                                              _mm256_set1_epi32(Pair(tkOdd))),
                             8);
  }
  static int Pair(const int16_t (&w)[2]) {
    return static_cast<int>(static_cast<uint16_t>(w[0]) | static_cast<uint32_t>(static_cast<uint16_t>(w[1])) << 16);
  }
};

}  // namespace

void PixBltSilhouette(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                      int b, int g, int r) {
  const int c[3] = {b, g, r};
  const int cEven = b | r << 16, cOdd = g;
  Rows(dst, src, dstX, dstY, w, h, srcX, srcY, IsByte(b) && IsByte(g) && IsByte(r),
       [&c](uint8_t* d, const uint8_t* s) {
         for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(c[i], d[i], s[3]));
       },
       Lanes{[cEven, cOdd](__m128i s, __m128i d) {
               const __m128i a = SpreadAlpha(s);
               const __m128i even = MixWords(_mm_set1_epi32(cEven), Even16(d), a);
               const __m128i odd = MixWords(_mm_set1_epi32(cOdd), Odd16(d), a);
               return WithAlphaOf(Pack(even, odd), d);
             },
             [cEven, cOdd](__m256i s, __m256i d) ZOR_AVX2 {
               const __m256i a = SpreadAlpha(s);
               const __m256i even = MixWords(_mm256_set1_epi32(cEven), Even16(d), a);
               const __m256i odd = MixWords(_mm256_set1_epi32(cOdd), Odd16(d), a);
               return WithAlphaOf(Pack(even, odd), d);
             }});
}

void PixBltSilhouetteRgb(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                         uint32_t rgb) {
  PixBltSilhouette(dst, src, dstX, dstY, w, h, srcX, srcY, rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

void PixBltTintCopy(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                    uint32_t tint, int k) {
  const Bgr t(tint);
  const TintWords tw(t, IsByte(k) ? k : 0);
  Rows(dst, src, dstX, dstY, w, h, srcX, srcY, IsByte(k),
       [&t, k](uint8_t* d, const uint8_t* s) {
         for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(t.c[i], s[i], k));
         d[3] = s[3];
       },
       Lanes{[&tw](__m128i s, __m128i) { return WithAlphaOf(Pack(tw.Even(s), tw.Odd(s)), s); },
             [&tw](__m256i s, __m256i) ZOR_AVX2 { return WithAlphaOf(Pack(tw.Even(s), tw.Odd(s)), s); }});
}

void PixBltTintAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                     uint32_t tint, int k) {
  const Bgr t(tint);
  const TintWords tw(t, IsByte(k) ? k : 0);
  Rows(dst, src, dstX, dstY, w, h, srcX, srcY, IsByte(k),
       [&t, k](uint8_t* d, const uint8_t* s) {
         for (int i = 0; i < 3; ++i) d[i] = static_cast<uint8_t>(Mix(Mix(t.c[i], s[i], k), d[i], s[3]));
         d[3] = s[3];
       },
       Lanes{[&tw](__m128i s, __m128i d) {
               const __m128i a = SpreadAlpha(s);
               const __m128i even = MixWords(tw.Even(s), Even16(d), a), odd = MixWords(tw.Odd(s), Odd16(d), a);
               return WithAlphaOf(Pack(even, odd), s);
             },
             [&tw](__m256i s, __m256i d) ZOR_AVX2 {
               const __m256i a = SpreadAlpha(s);
               const __m256i even = MixWords(tw.Even(s), Even16(d), a), odd = MixWords(tw.Odd(s), Odd16(d), a);
               return WithAlphaOf(Pack(even, odd), s);
             }});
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
