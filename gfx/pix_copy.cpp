#include "gfx/pix_copy.h"

#include <cstring>

#include "base/mmx_switch.h"
#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the AVX2 helpers are called inline only
#endif

void PixBltCopy(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY) {
  PixBlitRect r{dstX, dstY, w, h, srcX, srcY};
  if (!src || !src->m_pBits || !PixClipToDest(dst, r)) return;
  for (int y = 0; y < r.h; ++y)
    std::memmove(PixAt(dst, r.dstX, r.dstY + y), PixAt(src, r.srcX, r.srcY + y), static_cast<size_t>(r.w) * 4);
}

void PixFillRect(CBuffer* dst, int x, int y, int w, int h, uint32_t color) {
  PixBlitRect r{x, y, w, h, 0, 0};
  if (!PixClipToDest(dst, r)) return;
  // COLORREF is 0x00BBGGRR; the pixel is B, G, R, A in memory.
  const uint32_t px = ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
  for (int j = 0; j < r.h; ++j) {
    uint8_t* d = PixAt(dst, r.dstX, r.dstY + j);
    for (int i = 0; i < r.w; ++i) std::memcpy(d + 4 * i, &px, 4);
  }
}

namespace {

inline void LutBytes(const uint8_t* a, const uint8_t* b, uint8_t* d, int from, int to, const uint8_t* table) {
  for (int i = from; i < to; ++i) d[i] = a[i] == b[i] ? a[i] : table[a[i] * 256 + b[i]];
}

// The vector path of the table blend, the same bytes: sixteen positions at a time are compared,
// and where all are equal A is copied. With AVX2 the looked-up bytes come 32 at a time from
// gathers: index A * 256 + B is the 16-bit pair (B, A), widened to 32 bits; each gather reads the
// aligned four table bytes holding the entry (never past the table's end) and shifts it down.
#if ZOR_PIX_AVX2
ZOR_AVX2 inline __m256i LutGather(const uint8_t* table, __m256i index) {
  const __m256i word = _mm256_i32gather_epi32(reinterpret_cast<const int*>(table),
                                              _mm256_andnot_si256(_mm256_set1_epi32(3), index), 1);
  const __m256i shift = _mm256_slli_epi32(_mm256_and_si256(index, _mm256_set1_epi32(3)), 3);
  return _mm256_and_si256(_mm256_srlv_epi32(word, shift), _mm256_set1_epi32(0xFF));
}
ZOR_AVX2 int LutRowWide(const uint8_t* a, const uint8_t* b, uint8_t* d, int n, const uint8_t* table) {
  const __m256i zero = _mm256_setzero_si256();
  int i = 0;
  for (; i + 32 <= n; i += 32) {
    const __m256i va = pixlanes::Load8(a + i), vb = pixlanes::Load8(b + i);
    const __m256i same = _mm256_cmpeq_epi8(va, vb);
    if (_mm256_movemask_epi8(same) == -1) {
      pixlanes::Store8(d + i, va);
      continue;
    }
    // Unpacking and packing both work within each 128-bit half, so packing undoes the unpacking.
    const __m256i lo = _mm256_unpacklo_epi8(vb, va), hi = _mm256_unpackhi_epi8(vb, va);
    const __m256i lo16 = _mm256_packus_epi32(LutGather(table, _mm256_unpacklo_epi16(lo, zero)),
                                             LutGather(table, _mm256_unpackhi_epi16(lo, zero)));
    const __m256i hi16 = _mm256_packus_epi32(LutGather(table, _mm256_unpacklo_epi16(hi, zero)),
                                             LutGather(table, _mm256_unpackhi_epi16(hi, zero)));
    pixlanes::Store8(d + i, _mm256_blendv_epi8(_mm256_packus_epi16(lo16, hi16), va, same));
  }
  return i;
}
#endif

void LutRowVector(const uint8_t* a, const uint8_t* b, uint8_t* d, int n, const uint8_t* table) {
  int i = 0;
#if ZOR_PIX_AVX2
  if (PixWideLanes()) i = LutRowWide(a, b, d, n, table);
#endif
  for (; i + 16 <= n; i += 16) {
    const __m128i va = pixlanes::Load4(a + i);
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(va, pixlanes::Load4(b + i))) == 0xFFFF)
      pixlanes::Store4(d + i, va);
    else
      LutBytes(a, b, d, i, i + 16, table);
  }
  LutBytes(a, b, d, i, n, table);
}

}  // namespace

void PixBlendLut8(const uint8_t* planeA, const uint8_t* planeB, uint8_t* dst, int bytesPerRow, int rows,
                  int skipA, int skipB, int skipDst, const uint8_t* table) {
  // A count of 0 or less would wrap the row loop around; nothing is drawn instead.
  if (bytesPerRow < 1 || rows < 1) return;
  // The planes are raw pixels with no buffer: the processor switch chooses the path.
  const bool vector = g_pUseMMX && *g_pUseMMX == 1;
  for (int y = 0; y < rows; ++y) {
    if (vector)
      LutRowVector(planeA, planeB, dst, bytesPerRow, table);
    else
      for (int i = 0; i < bytesPerRow; ++i) {
        const uint8_t a = planeA[i], b = planeB[i];
        dst[i] = a == b ? a : table[a * 256 + b];
      }
    planeA += bytesPerRow + skipA;
    planeB += bytesPerRow + skipB;
    dst += bytesPerRow + skipDst;
  }
}

void PixCopyRowBgr(uint8_t* dst, const uint8_t* src, int n) {
  int i = 0;
#if ZOR_PIX_SSE2
  const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (; i + 4 <= n; i += 4) {
    __m128i s = pixlanes::Load4(src + 4 * i), d = pixlanes::Load4(dst + 4 * i);
    pixlanes::Store4(dst + 4 * i, _mm_or_si128(_mm_andnot_si128(keep, s), _mm_and_si128(keep, d)));
  }
#endif
  for (; i < n; ++i) std::memcpy(dst + 4 * i, src + 4 * i, 3);
}

void PixClearRow(uint8_t* dst, int n) {
  if (n > 0) std::memset(dst, 0, static_cast<size_t>(n) * 4);
}

void PixShiftRowBgr(uint8_t* dst, const uint8_t* src, int W, int shift) {
  if (shift >= W || shift <= -W) {
    PixClearRow(dst, W);
  } else if (shift >= 0) {
    PixClearRow(dst, shift);
    PixCopyRowBgr(dst + 4 * shift, src, W - shift);
  } else {
    PixCopyRowBgr(dst, src - 4 * shift, W + shift);
    PixClearRow(dst + 4 * (W + shift), -shift);
  }
}
