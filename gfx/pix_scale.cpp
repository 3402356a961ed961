#include "gfx/pix_scale.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the AVX2 helpers are called inline only
#endif

namespace {

// n(i) with S and D as single-precision values and the product and quotient in extended
// precision, truncated towards zero, then limited to S - 1.
inline int StretchIndex(int i, int S, int D) {
  const long double v = static_cast<long double>(i) * static_cast<float>(S) / static_cast<float>(D) + 0.5L;
  const int n = static_cast<int>(v);
  return n > S - 1 ? S - 1 : n;
}

// A destination span cut to [0, limit): first entry of the table that lands inside, and count.
struct Span {
  int skip, count;
};
inline Span CutSpan(int pos, int len, int limit) {
  if (len < 0) len = 0;
  if (len > limit - pos) len = limit - pos;  // the table is made for this cut length
  const int skip = pos < 0 ? -pos : 0;
  return {skip, len - skip};
}

// The vector path of the copying stretch, the same bytes: with AVX2 eight source pixels are
// gathered at a time through the column table, otherwise each pixel moves as one 32-bit word;
// B, G, R come from the source and the destination's alpha byte stays.
constexpr uint32_t kColour = 0x00FFFFFF;
inline void StretchCopyWords(uint8_t* d, const uint8_t* srow, const int32_t* cx, int from, int to) {
  for (int i = from; i < to; ++i) {
    uint32_t s, o;
    std::memcpy(&s, srow + cx[i], 4);
    std::memcpy(&o, d + 4 * i, 4);
    o = (s & kColour) | (o & ~kColour);
    std::memcpy(d + 4 * i, &o, 4);
  }
}
#if ZOR_PIX_AVX2
ZOR_AVX2 int StretchCopyWide(uint8_t* d, const uint8_t* srow, const int32_t* cx, int n) {
  const __m256i colour = _mm256_set1_epi32(static_cast<int>(kColour));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(cx + i));
    const __m256i s = _mm256_i32gather_epi32(reinterpret_cast<const int*>(srow), at, 1);
    const __m256i o = pixlanes::Load8(d + 4 * i);
    pixlanes::Store8(d + 4 * i, _mm256_or_si256(_mm256_and_si256(s, colour), _mm256_andnot_si256(colour, o)));
  }
  return i;
}
#endif
inline void StretchCopyRow(uint8_t* d, const uint8_t* srow, const int32_t* cx, int n) {
  int i = 0;
#if ZOR_PIX_AVX2
  if (PixWideLanes()) i = StretchCopyWide(d, srow, cx, n);
#endif
  StretchCopyWords(d, srow, cx, i, n);
}

}  // namespace

void PixStretchTable(int32_t* table, int S, int D, int base) {
  for (int i = 0; i < D; ++i) table[i] = base + StretchIndex(i, S, D);
}
void PixStretchTableX(int32_t* table, int S, int D, int base) {
  for (int i = 0; i < D; ++i) table[i] = (base + StretchIndex(i, S, D)) * 4;
}
void PixStretchTableY(int32_t* table, int S, int D, int base, int pitch) {
  for (int i = 0; i < D; ++i) table[i] = (base + StretchIndex(i, S, D)) * pitch;
}

void PixBltStretch(CBuffer* dst, int dstX, int dstY, int dstW, int dstH, const CBuffer* src, int srcX, int srcY,
                   int srcW, int srcH, int alpha) {
  if (!dst || !dst->m_pBits || !src || !src->m_pBits || srcW < 1 || srcH < 1) return;
  if (dstX >= dst->Width() || dstY >= dst->Height()) return;
  const Span sx = CutSpan(dstX, dstW, dst->Width()), sy = CutSpan(dstY, dstH, dst->Height());
  if (sx.count <= 0 || sy.count <= 0) return;
  std::vector<int32_t> cols(sx.skip + sx.count), rows(sy.skip + sy.count);
  PixStretchTableX(cols.data(), srcW, static_cast<int>(cols.size()), srcX);
  PixStretchTableY(rows.data(), srcH, static_cast<int>(rows.size()), srcY, src->m_nPitch);
  const int x0 = dstX + sx.skip, y0 = dstY + sy.skip;
  // A picture stretched onto itself keeps the plain path's pixel-by-pixel order.
  const bool vector = !alpha && dst->UsesMMX() && dst->m_pBits != src->m_pBits;
  for (int j = 0; j < sy.count; ++j) {
    uint8_t* d = PixAt(dst, x0, y0 + j);
    const uint8_t* srow = src->m_pBits + rows[sy.skip + j];
    const int32_t* cx = cols.data() + sx.skip;
    if (vector) {
      StretchCopyRow(d, srow, cx, sx.count);
    } else if (alpha) {
      for (int i = 0; i < sx.count; ++i, d += 4) {
        const uint8_t* s = srow + cx[i];
        for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(d[c] + ((s[c] - d[c]) * s[3] >> 8));
      }
    } else {
      for (int i = 0; i < sx.count; ++i, d += 4) {
        const uint8_t* s = srow + cx[i];
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
      }
    }
  }
}

namespace {

void Downscale(CBuffer* dst, int dstX, int dstY, int w, int h, const CBuffer* src, int srcX, int srcY, int n,
               int shift) {
  if (!dst || !dst->m_pBits || !src || !src->m_pBits) return;
  // Callers pass rectangles inside both buffers; anything else is cut so that neither buffer is
  // read or written outside its pixels.
  if (dstX < 0 || dstY < 0 || srcX < 0 || srcY < 0) return;
  if (w > dst->Width() - dstX) w = dst->Width() - dstX;
  if (h > dst->Height() - dstY) h = dst->Height() - dstY;
  if (w > (src->Width() - srcX) / n) w = (src->Width() - srcX) / n;
  if (h > (src->Height() - srcY) / n) h = (src->Height() - srcY) / n;
  for (int j = 0; j < h; ++j) {
    uint8_t* d = PixAt(dst, dstX, dstY + j);
    for (int i = 0; i < w; ++i, d += 4) {
      int sum[3] = {0, 0, 0};
      for (int by = 0; by < n; ++by) {
        const uint8_t* s = PixAt(src, srcX + n * i, srcY + n * j + by);
        for (int bx = 0; bx < n; ++bx, s += 4)
          for (int c = 0; c < 3; ++c) sum[c] += s[c];
      }
      for (int c = 0; c < 3; ++c) d[c] = static_cast<uint8_t>(sum[c] >> shift);
    }
  }
}

}  // namespace

void PixDownscale2x(CBuffer* dst, int dstX, int dstY, int w, int h, const CBuffer* src, int srcX, int srcY) {
  Downscale(dst, dstX, dstY, w, h, src, srcX, srcY, 2, 2);
}
void PixDownscale4x(CBuffer* dst, int dstX, int dstY, int w, int h, const CBuffer* src, int srcX, int srcY) {
  Downscale(dst, dstX, dstY, w, h, src, srcX, srcY, 4, 4);
}

void PixStretch8(CBuffer* dst, const CBuffer* src, int srcW, int srcH) {
  if (!dst || !dst->m_pBits || !src || !src->m_pBits || srcW < 1 || srcH < 1) return;
  const int W = dst->Width(), H = dst->Height();
  if (W < 1 || H < 1) return;
  std::vector<int32_t> cols(W), rows(H);
  PixStretchTable(cols.data(), srcW, W, 0);
  PixStretchTable(rows.data(), srcH, H, 0);
  for (int y = 0; y < H; ++y) {
    uint8_t* d = dst->m_pBits + static_cast<intptr_t>(y) * dst->m_nPitch;
    const uint8_t* s = src->m_pBits + static_cast<intptr_t>(srcH - 1 - rows[y]) * src->m_nPitch;
    for (int x = 0; x < W; ++x) d[x] = s[cols[x]];
  }
}

void PixStretchGreyToRgba(CBuffer* dst, int dstY, int w, int h, const CBuffer* src, int srcW, int srcH, float factor) {
  if (!dst || !dst->m_pBits || !src || !src->m_pBits || srcW < 1 || srcH < 1) return;
  if (!(factor > 0.0f)) factor = 0.0f;  // negative or NaN
  if (factor > 1.0f) factor = 1.0f;
  const Span sx = CutSpan(0, w, dst->Width());
  if (dstY >= dst->Height()) return;
  const Span sy = CutSpan(dstY, h, dst->Height());
  if (sx.count <= 0 || sy.count <= 0) return;
  std::vector<int32_t> cols(sx.count), rows(sy.skip + sy.count);
  PixStretchTable(cols.data(), srcW, sx.count, 0);
  PixStretchTable(rows.data(), srcH, static_cast<int>(rows.size()), 0);
  for (int j = 0; j < sy.count; ++j) {
    uint8_t* d = PixAt(dst, 0, dstY + sy.skip + j);
    const uint8_t* s = src->m_pBits + static_cast<intptr_t>(rows[sy.skip + j]) * src->m_nPitch;
    for (int i = 0; i < sx.count; ++i, d += 4) {
      const uint8_t c = static_cast<uint8_t>(static_cast<int>(static_cast<float>(s[cols[i]]) * factor));
      d[0] = d[1] = d[2] = c;
      d[3] = c ? 255 : 0;
    }
  }
}
