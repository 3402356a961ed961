#pragma once
// Small helpers shared by the transition kernels.
#include "gfx/CBuffer.h"
#include "gfx/pix_clip.h"
#include "gfx/pix_copy.h"

namespace pixtrans {

// t clamped to 0..1 (NaN counts as 0).
inline float ClampUnit(float t) { return !(t > 0.0f) ? 0.0f : t > 1.0f ? 1.0f : t; }

// trunc() into an int, limited to a range no picture size reaches; NaN gives 0.
inline int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v > 1e8) return 100000000;
  if (v < -1e8) return -100000000;
  return static_cast<int>(v);
}

// True when all the pictures exist, have pixels and are at least the destination's size.
inline bool Usable(const CBuffer* dst) { return dst && dst->m_pBits; }
inline bool Usable(const CBuffer* dst, const CBuffer* pic) {
  return Usable(dst) && pic && pic->m_pBits && pic->Width() >= dst->Width() && pic->Height() >= dst->Height();
}

// Copies B, G, R of rows [y0, y1) and columns [x0, x1) from the same place of the picture.
inline void CopyBgrRect(CBuffer* dst, const CBuffer* pic, int x0, int y0, int x1, int y1) {
  for (int y = y0; y < y1; ++y) PixCopyRowBgr(PixAt(dst, x0, y), PixAt(pic, x0, y), x1 - x0);
}
inline void CopyBgrAll(CBuffer* dst, const CBuffer* pic) { CopyBgrRect(dst, pic, 0, 0, dst->Width(), dst->Height()); }

}  // namespace pixtrans
