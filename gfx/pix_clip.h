#pragma once
// Rectangle clipping and path selection shared by the pixel kernels.
#include "gfx/CBuffer.h"

// A blit rectangle: placed at (dstX, dstY) in the destination, read from (srcX, srcY).
struct PixBlitRect {
  int dstX, dstY, w, h, srcX, srcY;
};

// Cuts the rectangle to the destination on all four sides; false when nothing is left to draw.
// Columns and rows dropped at a negative position are skipped in the source as well. The kernels
// documented with right-bottom clipping use this too: for non-negative positions it gives the
// same result, and a negative position no longer writes before the buffer's first pixel.
inline bool PixClipToDest(const CBuffer* dst, PixBlitRect& r) {
  if (!dst || !dst->m_pBits) return false;
  if (r.dstX < 0) {
    r.w += r.dstX;
    r.srcX -= r.dstX;
    r.dstX = 0;
  }
  if (r.dstY < 0) {
    r.h += r.dstY;
    r.srcY -= r.dstY;
    r.dstY = 0;
  }
  if (r.dstX >= dst->Width() || r.dstY >= dst->Height()) return false;
  if (r.w > dst->Width() - r.dstX) r.w = dst->Width() - r.dstX;
  if (r.h > dst->Height() - r.dstY) r.h = dst->Height() - r.dstY;
  return r.w > 0 && r.h > 0;
}

// The MMX path is chosen once per call, from the destination's flag and the width left after
// clipping (the width the loop actually walks): an odd clipped width takes the plain path even
// when the rectangle asked for was even.
inline bool PixTakesMMX(const CBuffer* dst, int clippedW) { return dst->UsesMMX() && (clippedW & 1) == 0; }

inline uint8_t* PixAt(const CBuffer* b, int x, int y) {
  return b->m_pBits + static_cast<intptr_t>(y) * b->m_nPitch + static_cast<intptr_t>(x) * 4;
}
