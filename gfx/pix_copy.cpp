#include "gfx/pix_copy.h"

#include <cstring>

#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"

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

void PixBlendLut8(const uint8_t* planeA, const uint8_t* planeB, uint8_t* dst, int bytesPerRow, int rows,
                  int skipA, int skipB, int skipDst, const uint8_t* table) {
  // A count of 0 or less would wrap the row loop around; nothing is drawn instead.
  if (bytesPerRow < 1 || rows < 1) return;
  for (int y = 0; y < rows; ++y) {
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
