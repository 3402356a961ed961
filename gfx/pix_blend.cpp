#include "gfx/pix_blend.h"

#include <cstring>

#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

#if !ZOR_PIX_SSE2 || !ZOR_PIX_AVX2
#error "the MMX paths of the pixel kernels are written with SSE2 and AVX2"
#endif

#if defined(__GNUC__) && !defined(__clang__)
// GCC warns for the function-pointer invokers of the captureless AVX2 lambdas below, which do not
// carry the lambda's target; nothing converts those lambdas to function pointers.
#pragma GCC diagnostic ignored "-Wpsabi"
#endif

namespace {
using namespace pixlanes;

// The eight-pixel steps of one row; returns the number of pixels done.
template <class L>
ZOR_AVX2 int WideSteps(uint8_t* d, const uint8_t* s, const uint8_t* b, int w, const L& lanes) {
  int i = 0;
  for (; i + 8 <= w; i += 8) Store8(d + 4 * i, lanes(Load8(s + 4 * i), Load8(d + 4 * i), Load8(b + 4 * i)));
  return i;
}

// Walks the clipped rectangle row by row. plain(d, s, b) handles one pixel; lanes(s, d, b)
// returns up to eight destination pixels from the pixels loaded at the three pointers (the
// two-pixel step at a row's end loads the low half only and stores it back).
template <class Plain, class L>
void RunRows(CBuffer* dst, const CBuffer* src, const CBuffer* base, int dstX, int dstY, int w, int h, int srcX,
             int srcY, int baseX, int baseY, bool mmx, Plain plain, L lanes) {
  const bool wide = mmx && PixWideLanes();
  for (int y = 0; y < h; ++y) {
    uint8_t* d = PixAt(dst, dstX, dstY + y);
    const uint8_t* s = PixAt(src, srcX, srcY + y);
    const uint8_t* b = base ? base->m_pBits + static_cast<intptr_t>(baseY + y) * src->m_nPitch + baseX * 4 : s;
    int i = 0;
    if (mmx) {
      if (wide) i = WideSteps(d, s, b, w, lanes);
      for (; i + 4 <= w; i += 4)
        Store4(d + 4 * i, lanes(Load4(s + 4 * i), Load4(d + 4 * i), Load4(b + 4 * i)));
      for (; i + 2 <= w; i += 2)
        Store2(d + 4 * i, lanes(Load2(s + 4 * i), Load2(d + 4 * i), Load2(b + 4 * i)));
      // An odd part of a picture drawn whole by the lanes (a redrawn rectangle): its last pixel
      // takes the lane arithmetic too, through a two-pixel copy so nothing past the row is read.
      if (i < w) {
        uint8_t ts[8] = {}, td[8] = {}, tb[8] = {};
        std::memcpy(ts, s + 4 * i, 4);
        std::memcpy(td, d + 4 * i, 4);
        std::memcpy(tb, b + 4 * i, 4);
        Store2(td, lanes(Load2(ts), Load2(td), Load2(tb)));
        std::memcpy(d + 4 * i, td, 4);
        i = w;
      }
    }
    for (; i < w; ++i) plain(d + 4 * i, s + 4 * i, b + 4 * i);
  }
}

// The path of a call: by the clipped width's parity (as every kernel call picks it), or the one a
// whole picture's draw took, for a redraw of a part of it.
struct PathOf {
  int wholeW = -1;  // -1: by the call's own clipped width
  bool Mmx(const CBuffer* dst, int clippedW) const { return PixTakesMMX(dst, wholeW < 0 ? clippedW : wholeW); }
};

// Clips, picks the path and runs; base == nullptr means no base picture.
template <class Plain, class L>
void Blit(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
          const CBuffer* base, int baseX, int baseY, Plain plain, L lanes, PathOf path = {}) {
  PixBlitRect r{dstX, dstY, w, h, srcX, srcY};
  if (!src || !src->m_pBits || !PixClipToDest(dst, r)) return;
  if (base && !base->m_pBits) return;
  // The base moves with the source when clipping drops columns or rows.
  baseX += r.srcX - srcX;
  baseY += r.srcY - srcY;
  RunRows(dst, src, base, r.dstX, r.dstY, r.w, r.h, r.srcX, r.srcY, baseX, baseY, path.Mmx(dst, r.w), plain,
          lanes);
}

inline uint8_t Mix8(int s, int d, int a) { return static_cast<uint8_t>(d + ((s - d) * a >> 8)); }

inline __m128i AlphaBlendPixels(__m128i s, __m128i d) { return BlendPixels(s, d, AlphaFactors(s)); }
ZOR_AVX2 inline __m256i AlphaBlendPixels(__m256i s, __m256i d) { return BlendPixels(s, d, AlphaFactors(s)); }

void Alpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, PathOf path) {
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, nullptr, 0, 0,
       [](uint8_t* d, const uint8_t* s, const uint8_t*) {
         const int a = s[3];
         for (int c = 0; c < 3; ++c) d[c] = Mix8(s[c], d[c], a);
         d[3] = static_cast<uint8_t>(a);
       },
       Lanes{[](__m128i s, __m128i d, __m128i) { return AlphaBlendPixels(s, d); },
             [](__m256i s, __m256i d, __m256i) ZOR_AVX2 { return AlphaBlendPixels(s, d); }},
       path);
}

void ConstAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int k,
                PathOf path) {
  k = k < 0 ? 0 : k > 255 ? 255 : k;
  const short f = static_cast<short>(k >> 1);
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, nullptr, 0, 0,
       [k](uint8_t* d, const uint8_t* s, const uint8_t*) {
         for (int c = 0; c < 3; ++c) d[c] = Mix8(s[c], d[c], k);
       },
       Lanes{[f](__m128i s, __m128i d, __m128i) { return BlendPixels(s, d, _mm_set1_epi16(f)); },
             [f](__m256i s, __m256i d, __m256i) ZOR_AVX2 { return BlendPixels(s, d, _mm256_set1_epi16(f)); }},
       path);
}

void AlphaOpacity(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int opacity,
                  PathOf path) {
  if (opacity >= 255) {
    Alpha(dst, src, dstX, dstY, w, h, srcX, srcY, path);
    return;
  }
  if (opacity < 0) opacity = 0;
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, nullptr, 0, 0,
       [opacity](uint8_t* d, const uint8_t* s, const uint8_t*) {
         const int a = s[3] * opacity >> 8;
         for (int c = 0; c < 3; ++c) d[c] = Mix8(s[c], d[c], a);
         d[3] = static_cast<uint8_t>(a);
       },
       // alpha x opacity is below 65536, so the low 16 bits of the product are exact; then
       // (a x opacity >> 8) >> 1.
       Lanes{[opacity](__m128i s, __m128i d, __m128i) {
               const __m128i a = _mm_mullo_epi16(_mm_srli_epi32(s, 24), _mm_set1_epi32(opacity));
               return BlendPixels(s, d, SpreadFactors(_mm_srli_epi32(a, 9)));
             },
             [opacity](__m256i s, __m256i d, __m256i) ZOR_AVX2 {
               const __m256i a = _mm256_mullo_epi16(_mm256_srli_epi32(s, 24), _mm256_set1_epi32(opacity));
               return BlendPixels(s, d, SpreadFactors(_mm256_srli_epi32(a, 9)));
             }},
       path);
}

}  // namespace

void PixBltAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY) {
  Alpha(dst, src, dstX, dstY, w, h, srcX, srcY, {});
}

void PixBltConstAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int k) {
  ConstAlpha(dst, src, dstX, dstY, w, h, srcX, srcY, k, {});
}

void PixBltAlphaOpacity(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                        int opacity) {
  AlphaOpacity(dst, src, dstX, dstY, w, h, srcX, srcY, opacity, {});
}

void PixBltConstAlphaPart(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int k,
                          int wholeW) {
  ConstAlpha(dst, src, dstX, dstY, w, h, srcX, srcY, k, PathOf{wholeW < 0 ? 0 : wholeW});
}

void PixBltAlphaOpacityPart(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                            int opacity, int wholeW) {
  AlphaOpacity(dst, src, dstX, dstY, w, h, srcX, srcY, opacity, PathOf{wholeW < 0 ? 0 : wholeW});
}

void PixBltAdd(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY) {
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, nullptr, 0, 0,
       [](uint8_t* d, const uint8_t* s, const uint8_t*) {
         for (int c = 0; c < 3; ++c) d[c] = AddSat(d[c], s[c]);
       },
       Lanes{[](__m128i s, __m128i d, __m128i) { return _mm_adds_epu8(d, s); },
             [](__m256i s, __m256i d, __m256i) ZOR_AVX2 { return _mm256_adds_epu8(d, s); }});
}

void PixBltSub(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY) {
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, nullptr, 0, 0,
       [](uint8_t* d, const uint8_t* s, const uint8_t*) {
         for (int c = 0; c < 3; ++c) d[c] = SubSat(d[c], s[c]);
       },
       Lanes{[](__m128i s, __m128i d, __m128i) { return _mm_subs_epu8(d, s); },
             [](__m256i s, __m256i d, __m256i) ZOR_AVX2 { return _mm256_subs_epu8(d, s); }});
}

void PixBltOver(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                const CBuffer* base, int baseX, int baseY) {
  if (!base) return;
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, base, baseX, baseY,
       [](uint8_t* d, const uint8_t* s, const uint8_t* b) {
         const int a = s[3];
         for (int c = 0; c < 3; ++c) d[c] = Mix8(s[c], b[c], a);
         d[3] = static_cast<uint8_t>(a);
       },
       Lanes{[](__m128i s, __m128i, __m128i b) { return AlphaBlendPixels(s, b); },
             [](__m256i s, __m256i, __m256i b) ZOR_AVX2 { return AlphaBlendPixels(s, b); }});
}

void PixBltOverAdd(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                   const CBuffer* base) {
  if (!base) return;
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, base, srcX, srcY,
       [](uint8_t* d, const uint8_t* s, const uint8_t* b) {
         const int a = s[3];
         for (int c = 0; c < 3; ++c) d[c] = AddSat(d[c], Mix8(s[c], b[c], a));
         d[3] = static_cast<uint8_t>(a);
       },
       Lanes{[](__m128i s, __m128i d, __m128i b) { return _mm_adds_epu8(d, AlphaBlendPixels(s, b)); },
             [](__m256i s, __m256i d, __m256i b) ZOR_AVX2 { return _mm256_adds_epu8(d, AlphaBlendPixels(s, b)); }});
}

void PixBltOverSub(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                   const CBuffer* base) {
  if (!base) return;
  Blit(dst, src, dstX, dstY, w, h, srcX, srcY, base, srcX, srcY,
       [](uint8_t* d, const uint8_t* s, const uint8_t* b) {
         const int a = s[3];
         for (int c = 0; c < 3; ++c) d[c] = SubSat(d[c], Mix8(s[c], b[c], a));
         d[3] = static_cast<uint8_t>(a);
       },
       Lanes{[](__m128i s, __m128i d, __m128i b) { return _mm_subs_epu8(d, AlphaBlendPixels(s, b)); },
             [](__m256i s, __m256i d, __m256i b) ZOR_AVX2 { return _mm256_subs_epu8(d, AlphaBlendPixels(s, b)); }});
}
