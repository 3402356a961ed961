/*
 * Runs whole 1280 x 720 pictures through lookup tables byte by byte, fading one picture or
 * blending two. A missing picture or table leaves the destination as it was.
 */
#include "screens/screen_fades.h"

#include "gfx/pix_copy.h"

namespace {
constexpr int kRowBytes = 1280 * 4;
constexpr int kRows = 720;
}  // namespace

void FadeTableStep(CBuffer* dst, const CBuffer* src, const uint8_t* fadeRow) {
  if (!dst->m_pBits || !src->m_pBits || !fadeRow) return;
  for (int y = 0; y < kRows; ++y) {
    const uint8_t* s = src->Pixel(0, y);
    uint8_t* d = dst->Pixel(0, y);
    for (int i = 0; i < kRowBytes; ++i) d[i] = fadeRow[s[i]];
  }
}

void CrossFadeStep(CBuffer* dst, const CBuffer* newPicture, const CBuffer* oldPicture, const uint8_t* slice) {
  if (!dst->m_pBits || !newPicture->m_pBits || !oldPicture->m_pBits || !slice) return;
  // Each gap is what a row holds beyond its 5120 picture bytes, so the three pitches may differ.
  PixBlendLut8(newPicture->m_pBits, oldPicture->m_pBits, dst->m_pBits, kRowBytes, kRows,
               newPicture->m_nPitch - kRowBytes, oldPicture->m_nPitch - kRowBytes, dst->m_nPitch - kRowBytes, slice);
}
