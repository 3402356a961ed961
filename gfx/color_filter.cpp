#include "gfx/color_filter.h"

#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the AVX2 lambdas are called inline, never by pointer
#endif

int g_nColorFilter = 0;

namespace {
using namespace pixlanes;

// The vector path: eight pixels a step with AVX2 (where the processor has it), then four with
// SSE2; the last pixels of a row go through the plain formula. Both compute the plain formulas
// exactly: every intermediate stays below 65536 in its 16-bit (or 32-bit) lane.
template <class L>
ZOR_AVX2 int WideFilterSteps(uint8_t* p, int w, const L& lanes) {
  int x = 0;
  for (; x + 8 <= w; x += 8) Store8(p + 4 * x, lanes(Load8(p + 4 * x)));
  return x;
}
template <class L>
int FilterSteps(uint8_t* p, int w, const L& lanes) {
  int x = PixWideLanes() ? WideFilterSteps(p, w, lanes) : 0;
  for (; x + 4 <= w; x += 4) Store4(p + 4 * x, lanes(Load4(p + 4 * x)));
  return x;
}

// Calls px(B, G, R) by reference for every pixel of the first w x h, cut to the buffer; with the
// buffer's MMX flag set, lanes(pixels) does all but a row's last few.
template <class Pixel, class L>
void Filter(CBuffer* buf, int w, int h, Pixel px, const L& lanes) {
  if (!buf || !buf->m_pBits) return;
  if (w > buf->Width()) w = buf->Width();
  if (h > buf->Height()) h = buf->Height();
  const bool vector = buf->UsesMMX();
  for (int y = 0; y < h; ++y) {
    uint8_t* p = PixAt(buf, 0, y);
    const int done = vector && w > 0 ? FilterSteps(p, w, lanes) : 0;
    p += 4 * done;
    for (int x = done; x < w; ++x, p += 4) {
      int b = p[0], g = p[1], r = p[2];
      px(b, g, r);
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
    }
  }
}

inline int Grey(int b, int g, int r) { return (77 * r + 151 * g + 28 * b) >> 8; }

// The vector path of the filters that treat each channel alone: each is v - (m * v >> 8) +
// (p * (255 - v) >> 8) with per-channel m and p (the shifts by 3 and 2 are the factors 32 and
// 64; 255 - v is m = p = 256); the alpha channel has m = p = 0. Products reach at most
// 256 * 255 < 65536.
struct ChannelFactors {
  short mb, mg, mr, pb, pg, pr;
};
inline __m128i ChannelStep16(__m128i v, __m128i m, __m128i p) {
  const __m128i down = _mm_srli_epi16(_mm_mullo_epi16(v, m), 8);
  const __m128i up = _mm_srli_epi16(_mm_mullo_epi16(_mm_sub_epi16(_mm_set1_epi16(255), v), p), 8);
  return _mm_add_epi16(_mm_sub_epi16(v, down), up);
}
ZOR_AVX2 inline __m256i ChannelStep16(__m256i v, __m256i m, __m256i p) {
  const __m256i down = _mm256_srli_epi16(_mm256_mullo_epi16(v, m), 8);
  const __m256i up = _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_set1_epi16(255), v), p), 8);
  return _mm256_add_epi16(_mm256_sub_epi16(v, down), up);
}
auto ChannelLanes(ChannelFactors f) {
  return Lanes{[f](__m128i v) {
                 const __m128i m = _mm_setr_epi16(f.mb, f.mg, f.mr, 0, f.mb, f.mg, f.mr, 0);
                 const __m128i p = _mm_setr_epi16(f.pb, f.pg, f.pr, 0, f.pb, f.pg, f.pr, 0);
                 return _mm_packus_epi16(ChannelStep16(Lo16(v), m, p), ChannelStep16(Hi16(v), m, p));
               },
               [f](__m256i v) ZOR_AVX2 {
                 const __m256i m = _mm256_setr_epi16(f.mb, f.mg, f.mr, 0, f.mb, f.mg, f.mr, 0, f.mb, f.mg, f.mr, 0,
                                                     f.mb, f.mg, f.mr, 0);
                 const __m256i p = _mm256_setr_epi16(f.pb, f.pg, f.pr, 0, f.pb, f.pg, f.pr, 0, f.pb, f.pg, f.pr, 0,
                                                     f.pb, f.pg, f.pr, 0);
                 const __m256i zero = _mm256_setzero_si256();
                 const __m256i lo = ChannelStep16(_mm256_unpacklo_epi8(v, zero), m, p);
                 const __m256i hi = ChannelStep16(_mm256_unpackhi_epi8(v, zero), m, p);
                 return _mm256_packus_epi16(lo, hi);  // unpacking and packing both stay within each half
               }};
}

// The grey value of each pixel in its 32-bit lane: B and R sit in the even 16-bit lanes, G and A
// in the odd ones, so two multiply-adds give 28 B + 77 R and 151 G.
inline __m128i GreyLanes(__m128i v) {
  const __m128i br = _mm_madd_epi16(Even16(v), _mm_set1_epi32(77 << 16 | 28));
  const __m128i g = _mm_madd_epi16(Odd16(v), _mm_set1_epi32(151));
  return _mm_srli_epi32(_mm_add_epi32(br, g), 8);
}
ZOR_AVX2 inline __m256i GreyLanes(__m256i v) {
  const __m256i br = _mm256_madd_epi16(Even16(v), _mm256_set1_epi32(77 << 16 | 28));
  const __m256i g = _mm256_madd_epi16(Odd16(v), _mm256_set1_epi32(151));
  return _mm256_srli_epi32(_mm256_add_epi32(br, g), 8);
}
// B, G, R (each below 256, in its 32-bit lane) put together with the pixel's own alpha byte.
inline __m128i Join(__m128i v, __m128i b, __m128i g, __m128i r) {
  const __m128i a = _mm_and_si128(v, _mm_set1_epi32(static_cast<int>(0xFF000000u)));
  return _mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(_mm_slli_epi32(g, 8), _mm_slli_epi32(r, 16)));
}
ZOR_AVX2 inline __m256i Join(__m256i v, __m256i b, __m256i g, __m256i r) {
  const __m256i a = _mm256_and_si256(v, _mm256_set1_epi32(static_cast<int>(0xFF000000u)));
  return _mm256_or_si256(_mm256_or_si256(a, b), _mm256_or_si256(_mm256_slli_epi32(g, 8), _mm256_slli_epi32(r, 16)));
}

}  // namespace

void PixFilterMono(CBuffer* buf, int w, int h) {
  Filter(buf, w, h, [](int& b, int& g, int& r) { b = g = r = Grey(b, g, r); },
         Lanes{[](__m128i v) {
                 const __m128i y = GreyLanes(v);
                 return Join(v, y, y, y);
               },
               [](__m256i v) ZOR_AVX2 {
                 const __m256i y = GreyLanes(v);
                 return Join(v, y, y, y);
               }});
}

void PixFilterSepia(CBuffer* buf, int w, int h) {
  // y is below 256, so each product fits the low 16 bits of its 32-bit lane.
  Filter(buf, w, h,
         [](int& b, int& g, int& r) {
           const int y = Grey(b, g, r);
           b = y - (28 * y >> 8);
           g = y - (8 * y >> 8);
           r = y + (48 * (255 - y) >> 8);
         },
         Lanes{[](__m128i v) {
                 const __m128i y = GreyLanes(v);
                 const __m128i b = _mm_sub_epi32(y, _mm_srli_epi32(_mm_mullo_epi16(y, _mm_set1_epi32(28)), 8));
                 const __m128i g = _mm_sub_epi32(y, _mm_srli_epi32(y, 5));  // 8 y >> 8
                 const __m128i r = _mm_add_epi32(
                     y, _mm_srli_epi32(_mm_mullo_epi16(_mm_sub_epi32(_mm_set1_epi32(255), y), _mm_set1_epi32(48)), 8));
                 return Join(v, b, g, r);
               },
               [](__m256i v) ZOR_AVX2 {
                 const __m256i y = GreyLanes(v);
                 const __m256i b =
                     _mm256_sub_epi32(y, _mm256_srli_epi32(_mm256_mullo_epi16(y, _mm256_set1_epi32(28)), 8));
                 const __m256i g = _mm256_sub_epi32(y, _mm256_srli_epi32(y, 5));
                 const __m256i r = _mm256_add_epi32(
                     y, _mm256_srli_epi32(
                            _mm256_mullo_epi16(_mm256_sub_epi32(_mm256_set1_epi32(255), y), _mm256_set1_epi32(48)), 8));
                 return Join(v, b, g, r);
               }});
}

void PixFilterWarm(CBuffer* buf, int w, int h) {
  Filter(buf, w, h,
         [](int& b, int& g, int&) {
           b -= 51 * b >> 8;
           g -= 51 * g >> 8;
         },
         ChannelLanes({51, 51, 0, 0, 0, 0}));
}

void PixFilterCold(CBuffer* buf, int w, int h) {
  Filter(buf, w, h,
         [](int& b, int& g, int& r) {
           b += (255 - b) >> 3;
           g -= g >> 2;
           r -= r >> 2;
         },
         ChannelLanes({0, 64, 64, 32, 0, 0}));
}

void PixFilterNegative(CBuffer* buf, int w, int h) {
  Filter(buf, w, h,
         [](int& b, int& g, int& r) {
           b = 255 - b;
           g = 255 - g;
           r = 255 - r;
         },
         ChannelLanes({256, 256, 256, 256, 256, 256}));
}

void PixFilterMagenta(CBuffer* buf, int w, int h) {
  Filter(buf, w, h,
         [](int&, int& g, int& r) {
           g -= 80 * g >> 8;
           r += 96 * (255 - r) >> 8;
         },
         ChannelLanes({0, 80, 0, 0, 0, 96}));
}

void PixFilterGreen(CBuffer* buf, int w, int h) {
  Filter(buf, w, h,
         [](int& b, int& g, int& r) {
           b -= 96 * b >> 8;
           g += 32 * (255 - g) >> 8;
           r -= 96 * r >> 8;
         },
         ChannelLanes({96, 0, 96, 0, 32, 0}));
}

void PixFilterRed(CBuffer* buf, int w, int h) {
  Filter(buf, w, h,
         [](int& b, int& g, int& r) {
           b -= 192 * b >> 8;
           g -= 192 * g >> 8;
           r += 32 * (255 - r) >> 8;
         },
         ChannelLanes({192, 192, 0, 0, 0, 32}));
}

PixFilterFn PixColorFilterFor(int f) {
  switch (f) {
    case 2: return PixFilterSepia;
    case 3: return PixFilterWarm;
    case 4: return PixFilterCold;
    case 5: return PixFilterNegative;
    case 6: return PixFilterMagenta;
    case 7: return PixFilterGreen;
    case 8: return PixFilterRed;
    default: return PixFilterMono;
  }
}

void PixApplyColorFilter(CBuffer* buf, int w, int h, int f) { PixColorFilterFor(f)(buf, w, h); }
