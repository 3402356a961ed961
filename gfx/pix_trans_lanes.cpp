#include "gfx/pix_trans_lanes.h"

#include <cstring>
#include <vector>

#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"
#include "gfx/zor_rand.h"

#if !ZOR_PIX_SSE2 || !ZOR_PIX_AVX2
#error "the vector paths of the transitions are written with SSE2 and AVX2"
#endif

namespace pixtrans {
namespace {
using namespace pixlanes;

struct Reciprocals {
  float r[kMaxLaneCount + 1];
  Reciprocals() {
    r[0] = 0.0f;
    for (int n = 1; n <= kMaxLaneCount; ++n) r[n] = 1.0f / static_cast<float>(n);
  }
};
const Reciprocals kRecip;

const __m128i kColour = _mm_set1_epi32(0x00FFFFFF);

// One pixel's four bytes in the four 32-bit lanes (B, G, R, A).
inline __m128i Widen(const uint8_t* p) {
  int v;
  std::memcpy(&v, p, 4);
  const __m128i zero = _mm_setzero_si128();
  return _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(v), zero), zero);
}
// Four channel sums divided by n, truncating (see the header for why this is exact).
inline __m128i Quotients(__m128i sums, int n) {
  const __m128 v = _mm_add_ps(_mm_cvtepi32_ps(sums), _mm_set1_ps(0.5f));
  return _mm_cvttps_epi32(_mm_mul_ps(v, _mm_set1_ps(kRecip.r[n])));
}
// The average pixel of four channel sums over n pixels, its alpha byte 0.
inline uint32_t Average(__m128i sums, int n) {
  __m128i q = Quotients(sums, n);
  q = _mm_packus_epi16(_mm_packs_epi32(q, q), q);
  return static_cast<uint32_t>(_mm_cvtsi128_si32(q)) & 0x00FFFFFFu;
}
inline void Put(uint8_t* p, uint32_t px) { std::memcpy(p, &px, 4); }
// Four channel sums kept in a vector.
struct Sums {
  __m128i v = _mm_setzero_si128();
};
// The channel sums of n pixels from p: four pixels a step in 16-bit lanes (at most 2 n / 4 values
// of 255 per lane; callers keep n at 272 or less), then widened.
inline __m128i RowSums(const uint8_t* p, int n) {
  const __m128i zero = _mm_setzero_si128();
  __m128i acc = zero;
  int k = 0;
  for (; k + 4 <= n; k += 4) {
    const __m128i v = Load4(p + 4 * k);
    acc = _mm_add_epi16(acc, _mm_add_epi16(Lo16(v), Hi16(v)));
  }
  __m128i sums = _mm_add_epi32(_mm_unpacklo_epi16(acc, zero), _mm_unpackhi_epi16(acc, zero));
  for (; k < n; ++k) sums = _mm_add_epi32(sums, Widen(p + 4 * k));
  return sums;
}

// Blurred rows with the running window sums in four lanes each: two rows side by side (their
// sums are independent, so the processor overlaps them), or one.
void BlurRowPairSse2(uint8_t* d0, uint8_t* d1, const uint8_t* s0, const uint8_t* s1, int W, int r) {
  __m128i sum0 = _mm_setzero_si128(), sum1 = sum0;
  int hi = r + 1 < W ? r + 1 : W;  // the window is [lo, hi)
  for (int i = 0; i < hi; ++i) {
    sum0 = _mm_add_epi32(sum0, Widen(s0 + 4 * i));
    sum1 = _mm_add_epi32(sum1, Widen(s1 + 4 * i));
  }
  for (int x = 0; x < W; ++x) {
    const int n = hi - (x - r > 0 ? x - r : 0);
    const __m128i q0 = Quotients(sum0, n), q1 = Quotients(sum1, n);
    const __m128i both = _mm_packus_epi16(_mm_packs_epi32(q0, q1), q0);
    Put(d0 + 4 * x, static_cast<uint32_t>(_mm_cvtsi128_si32(both)) & 0x00FFFFFFu);
    Put(d1 + 4 * x, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(both, 4))) & 0x00FFFFFFu);
    if (hi < W) {
      sum0 = _mm_add_epi32(sum0, Widen(s0 + 4 * hi));
      sum1 = _mm_add_epi32(sum1, Widen(s1 + 4 * hi));
      ++hi;
    }
    if (x - r >= 0) {
      sum0 = _mm_sub_epi32(sum0, Widen(s0 + 4 * (x - r)));
      sum1 = _mm_sub_epi32(sum1, Widen(s1 + 4 * (x - r)));
    }
  }
}
void BlurRow(uint8_t* d, const uint8_t* s, int W, int r) {
  __m128i sum = _mm_setzero_si128();
  int hi = r + 1 < W ? r + 1 : W;
  for (int i = 0; i < hi; ++i) sum = _mm_add_epi32(sum, Widen(s + 4 * i));
  for (int x = 0; x < W; ++x) {
    const int lo = x - r > 0 ? x - r : 0;
    Put(d + 4 * x, Average(sum, hi - lo));
    if (hi < W) sum = _mm_add_epi32(sum, Widen(s + 4 * hi++));
    if (x - r >= 0) sum = _mm_sub_epi32(sum, Widen(s + 4 * (x - r)));
  }
}

// Two rows at once with AVX2: row 0's sums in the low half, row 1's in the high half.
ZOR_AVX2 inline __m256i Widen2(const uint8_t* p0, const uint8_t* p1) {
  int a, b;
  std::memcpy(&a, p0, 4);
  std::memcpy(&b, p1, 4);
  return _mm256_cvtepu8_epi32(_mm_unpacklo_epi32(_mm_cvtsi32_si128(a), _mm_cvtsi32_si128(b)));
}
ZOR_AVX2 void BlurRowPair(uint8_t* d0, uint8_t* d1, const uint8_t* s0, const uint8_t* s1, int W, int r) {
  __m256i sum = _mm256_setzero_si256();
  int hi = r + 1 < W ? r + 1 : W;
  for (int i = 0; i < hi; ++i) sum = _mm256_add_epi32(sum, Widen2(s0 + 4 * i, s1 + 4 * i));
  const __m256 half = _mm256_set1_ps(0.5f);
  for (int x = 0; x < W; ++x) {
    const int lo = x - r > 0 ? x - r : 0;
    const __m256 v = _mm256_add_ps(_mm256_cvtepi32_ps(sum), half);
    __m256i q = _mm256_cvttps_epi32(_mm256_mul_ps(v, _mm256_set1_ps(kRecip.r[hi - lo])));
    q = _mm256_packus_epi16(_mm256_packs_epi32(q, q), q);  // each half packs its own pixel
    Put(d0 + 4 * x, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_castsi256_si128(q))) & 0x00FFFFFFu);
    Put(d1 + 4 * x, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm256_extracti128_si256(q, 1))) & 0x00FFFFFFu);
    if (hi < W) {
      sum = _mm256_add_epi32(sum, Widen2(s0 + 4 * hi, s1 + 4 * hi));
      ++hi;
    }
    if (x - r >= 0) sum = _mm256_sub_epi32(sum, Widen2(s0 + 4 * (x - r), s1 + 4 * (x - r)));
  }
}

// Pass 3 of the column smear, eight columns a step: a run's last row hands its average up.
ZOR_AVX2 int CarryUpWide(uint8_t* d, uint32_t* carry, const uint8_t* ends, int W) {
  int x = 0;
  for (; x + 8 <= W; x += 8) {
    const __m256i e = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(ends + x)));
    const __m256i end = _mm256_cmpgt_epi32(e, _mm256_setzero_si256());
    const __m256i out = _mm256_blendv_epi8(Load8(reinterpret_cast<uint8_t*>(carry + x)), Load8(d + 4 * x), end);
    Store8(d + 4 * x, out);
    Store8(reinterpret_cast<uint8_t*>(carry + x), out);
  }
  return x;
}

}  // namespace

int LaneQuotient(int sum, int n) { return _mm_cvtsi128_si32(Quotients(_mm_set1_epi32(sum), n)); }

void BlurRowsLanes(CBuffer* dst, const CBuffer* src, int r) {
  const int W = dst->Width(), H = dst->Height();
  const size_t rowBytes = static_cast<size_t>(W) * 4;
  // Blurring in place reads each row from a copy taken before it is written.
  std::vector<uint8_t> copy(dst == src ? 2 * rowBytes : 0);
  auto source = [&](int y, int k) -> const uint8_t* {
    const uint8_t* s = PixAt(src, 0, y);
    if (dst != src) return s;
    std::memcpy(copy.data() + k * rowBytes, s, rowBytes);
    return copy.data() + k * rowBytes;
  };
  const bool wide = PixWideLanes();
  int y = 0;
  for (; y + 2 <= H; y += 2) {
    const uint8_t* s0 = source(y, 0);
    const uint8_t* s1 = source(y + 1, 1);
    if (wide)
      BlurRowPair(PixAt(dst, 0, y), PixAt(dst, 0, y + 1), s0, s1, W, r);
    else
      BlurRowPairSse2(PixAt(dst, 0, y), PixAt(dst, 0, y + 1), s0, s1, W, r);
  }
  for (; y < H; ++y) BlurRow(PixAt(dst, 0, y), source(y, 0), W, r);
}

void SmearRowLanes(uint8_t* d, const uint8_t* s, int count, int L) {
  for (int i = 0; i < count;) {
    int len = ZorRand() % L + 1;
    if (len > count - i) len = count - i;
    const uint32_t px = Average(RowSums(s + 4 * i, len), len);
    uint8_t* q = d + 4 * i;
    const __m128i fill = _mm_set1_epi32(static_cast<int>(px));
    int k = 0;
    for (; k + 4 <= len; k += 4) Store4(q + 4 * k, fill);
    for (; k < len; ++k) Put(q + 4 * k, px);
    i += len;
  }
}

void SmearColumnsLanes(CBuffer* dst, const CBuffer* src, const uint8_t* runEnds) {
  const int W = dst->Width(), H = dst->Height();
  std::vector<Sums> sums(W);
  std::vector<int> starts(W, 0);
  for (int y = 0; y < H; ++y) {
    const uint8_t* s = PixAt(src, 0, y);
    uint8_t* d = PixAt(dst, 0, y);
    const uint8_t* ends = runEnds + static_cast<size_t>(y) * W;
    auto emit = [&](int x) {
      Put(d + 4 * x, Average(sums[x].v, y + 1 - starts[x]));
      sums[x].v = _mm_setzero_si128();
      starts[x] = y + 1;
    };
    int x = 0;
    for (; x + 4 <= W; x += 4) {
      const __m128i zero = _mm_setzero_si128();
      const __m128i v = Load4(s + 4 * x), lo = Lo16(v), hi = Hi16(v);
      sums[x].v = _mm_add_epi32(sums[x].v, _mm_unpacklo_epi16(lo, zero));
      sums[x + 1].v = _mm_add_epi32(sums[x + 1].v, _mm_unpackhi_epi16(lo, zero));
      sums[x + 2].v = _mm_add_epi32(sums[x + 2].v, _mm_unpacklo_epi16(hi, zero));
      sums[x + 3].v = _mm_add_epi32(sums[x + 3].v, _mm_unpackhi_epi16(hi, zero));
      uint32_t e;
      std::memcpy(&e, ends + x, 4);
      if (e)
        for (int j = 0; j < 4; ++j)
          if (ends[x + j]) emit(x + j);
    }
    for (; x < W; ++x) {
      sums[x].v = _mm_add_epi32(sums[x].v, Widen(s + 4 * x));
      if (ends[x]) emit(x);
    }
  }
  std::vector<uint32_t> carry(W, 0);
  const bool wide = PixWideLanes();
  for (int y = H - 1; y >= 0; --y) {
    uint8_t* d = PixAt(dst, 0, y);
    const uint8_t* ends = runEnds + static_cast<size_t>(y) * W;
    int x = wide ? CarryUpWide(d, carry.data(), ends, W) : 0;
    for (; x + 4 <= W; x += 4) {
      int e4;
      std::memcpy(&e4, ends + x, 4);
      const __m128i zero = _mm_setzero_si128();
      const __m128i e = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(e4), zero), zero);
      const __m128i end = _mm_cmpgt_epi32(e, zero);
      uint8_t* c = reinterpret_cast<uint8_t*>(carry.data() + x);
      const __m128i out = _mm_or_si128(_mm_and_si128(end, Load4(d + 4 * x)), _mm_andnot_si128(end, Load4(c)));
      Store4(d + 4 * x, out);
      Store4(c, out);
    }
    for (; x < W; ++x) {
      if (ends[x])
        std::memcpy(&carry[x], d + 4 * x, 4);
      else
        std::memcpy(d + 4 * x, &carry[x], 4);
    }
  }
}

void MosaicLanes(CBuffer* dst, const CBuffer* src, int b) {
  const int W = dst->Width(), H = dst->Height();
  const int blocks = (W + b - 1) / b;
  std::vector<Sums> sums(blocks);
  std::vector<uint32_t> avg(blocks);
  // A band of block rows at a time, walked row by row: its rows are all read before any is
  // written, so a picture can be its own source.
  for (int y0 = 0; y0 < H; y0 += b) {
    const int y1 = y0 + b < H ? y0 + b : H;
    for (Sums& s : sums) s.v = _mm_setzero_si128();
    for (int y = y0; y < y1; ++y) {
      const uint8_t* s = PixAt(src, 0, y);
      for (int k = 0, x0 = 0; x0 < W; x0 += b, ++k)
        sums[k].v = _mm_add_epi32(sums[k].v, RowSums(s + 4 * x0, (x0 + b < W ? x0 + b : W) - x0));
    }
    for (int k = 0, x0 = 0; x0 < W; x0 += b, ++k)
      avg[k] = Average(sums[k].v, ((x0 + b < W ? x0 + b : W) - x0) * (y1 - y0));
    for (int y = y0; y < y1; ++y) {
      uint8_t* d = PixAt(dst, 0, y);
      for (int k = 0, x0 = 0; x0 < W; x0 += b, ++k) {
        const int n = (x0 + b < W ? x0 + b : W) - x0;
        uint8_t* q = d + 4 * x0;
        const __m128i fill = _mm_set1_epi32(static_cast<int>(avg[k]));
        int i = 0;
        for (; i + 4 <= n; i += 4)
          Store4(q + 4 * i, _mm_or_si128(_mm_andnot_si128(kColour, Load4(q + 4 * i)), fill));
        for (; i < n; ++i) std::memcpy(q + 4 * i, &avg[k], 3);
      }
    }
  }
}

}  // namespace pixtrans
