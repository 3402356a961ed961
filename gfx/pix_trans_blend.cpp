// Transitions that mix two pictures: cross-dissolve, bands, rule mask and dither.
#include "gfx/pix_blend.h"
#include "gfx/pix_lanes.h"
#include "gfx/pix_trans.h"
#include "gfx/pix_trans_util.h"

using namespace pixtrans;

// Draws one frame of a change between two pictures, keeping no state from call to call. Each
// function returns without drawing when Usable rejects the destination paired with either picture.
// The dissolve and the bands lay down one whole picture, then blend the other over it, so that
// order matters. The mask computes a weight per pixel, and the dither picks one picture per 4 x 4
// block from this table, whose row 0 is all first picture and row 15 all second.
const uint8_t g_abDitherPattern[16][16] = {
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1},
    {1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 1}, {1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 1, 1, 0, 1},
    {1, 1, 1, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 1, 0, 1}, {1, 1, 1, 1, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1},
    {1, 1, 1, 0, 0, 1, 0, 1, 1, 0, 1, 1, 0, 1, 0, 1}, {1, 0, 1, 0, 0, 1, 1, 1, 1, 0, 1, 0, 0, 1, 0, 1},
    {1, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1},
    {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1}, {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 1, 0, 1},
    {0, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1}, {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
    {0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
};

void PixTransCrossDissolve(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t) {
  if (!Usable(dst, first) || !Usable(dst, second)) return;
  const int W = dst->Width(), H = dst->Height();
  PixBltCopy(dst, first, 0, 0, W, H, 0, 0);
  PixBltConstAlpha(dst, second, 0, 0, W, H, 0, 0, TruncInt(t * 256.0));
}

// "Becomes the picture" copies B, G, R and keeps the destination's alpha byte; the bands are
// then blended at 128, where both paths agree on the colours.
void PixTransBandsV(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t) {
  if (!Usable(dst, first) || !Usable(dst, second)) return;
  const int W = dst->Width(), H = dst->Height();
  int k = TruncInt(H * t);
  const CBuffer* base = first;
  const CBuffer* bands = second;
  // Past the middle the roles swap and the bands shrink. With H = 720, t = 0.25 gives bands of 180
  // rows of the second picture; t = 0.75 gives k = 540, so the second is the base and the first
  // keeps bands of 720 - 540 = 180.
  if (k > H / 2) {
    base = second;
    bands = first;
    k = (H / 2) * 2 - k;
  }
  CopyBgrAll(dst, base);
  PixBltConstAlpha(dst, bands, 0, 0, W, k, 0, 0, 128);
  PixBltConstAlpha(dst, bands, 0, H - k, W, k, 0, H - k, 128);
}

void PixTransBandsH(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t) {
  if (!Usable(dst, first) || !Usable(dst, second)) return;
  const int W = dst->Width(), H = dst->Height();
  int k = TruncInt(W * t);
  // Rounds an odd width up, 321 to 322; the mirrored width below is then even too, being an even
  // number minus k.
  if (k & 1) ++k;
  const CBuffer* base = first;
  const CBuffer* bands = second;
  if (k > W / 2) {
    base = second;
    bands = first;
    k = (W / 2) * 2 - k;
  }
  CopyBgrAll(dst, base);
  PixBltConstAlpha(dst, bands, 0, 0, k, H, 0, 0, 128);
  PixBltConstAlpha(dst, bands, W - k, 0, k, H, W - k, 0, 128);
}

void PixTransMask(CBuffer* dst, const CBuffer* first, const CBuffer* second, const uint8_t* mask, float t) {
  if (!Usable(dst, first) || !Usable(dst, second) || !mask) return;
  const int W = dst->Width(), H = dst->Height();
  int v = TruncInt(t * 512.0);
  // Beyond this range every factor is already 0 or 128; limiting v keeps the lanes in 16 bits.
  v = v < -1024 ? -1024 : v > 1024 ? 1024 : v;
  // The weight of the first picture is (mask - off) / 2 held to 0..128. At t = 0 off is -256, so
  // even mask 0 gives 128; at t = 1 off is 256, so even mask 255 gives 0.
  const int off = v - 256;
  // The MMX path is taken for any non-zero flag and computes the same values as the plain one.
  const bool mmx = dst->m_pMMXFlag && *dst->m_pMMXFlag != 0;
  const __m128i vOff = _mm_set1_epi16(static_cast<short>(off)), zero = _mm_setzero_si128(),
                full = _mm_set1_epi16(128), keep = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  for (int y = 0; y < H; ++y) {
    const uint8_t* m = mask + static_cast<intptr_t>(y) * W;
    const uint8_t* s1 = PixAt(first, 0, y);
    const uint8_t* s2 = PixAt(second, 0, y);
    uint8_t* d = PixAt(dst, 0, y);
    int x = 0;
    if (mmx) {
      using namespace pixlanes;
      for (; x + 4 <= W; x += 4) {
        int m4;
        std::memcpy(&m4, m + x, 4);
        // The shift must be arithmetic, since mask - off can be negative and has to stay so for
        // the clamp to 0.
        __m128i a = _mm_srai_epi16(_mm_sub_epi16(Lo16(_mm_cvtsi32_si128(m4)), vOff), 1);
        a = _mm_min_epi16(_mm_max_epi16(a, zero), full);
        // Doubles each weight here and again in the blends below, so all four channels of a pixel
        // share its weight: pixels 0 and 1 in lo, 2 and 3 in hi.
        a = _mm_unpacklo_epi16(a, a);
        const __m128i p1 = Load4(s1 + 4 * x), p2 = Load4(s2 + 4 * x), dd = Load4(d + 4 * x);
        const __m128i lo = Blend16(Lo16(p1), Lo16(p2), _mm_unpacklo_epi32(a, a));
        const __m128i hi = Blend16(Hi16(p1), Hi16(p2), _mm_unpackhi_epi32(a, a));
        const __m128i out = _mm_packus_epi16(lo, hi);
        Store4(d + 4 * x, _mm_or_si128(_mm_andnot_si128(keep, out), _mm_and_si128(keep, dd)));
      }
    }
    // Finishes the last W % 4 pixels, or the whole row without the flag. At t = 0.5, mask 100
    // gives a = 50, and channels 200 and 100 mix to 100 + (100 * 50 >> 7) = 139.
    for (; x < W; ++x) {
      int a = (m[x] - off) >> 1;
      a = a < 0 ? 0 : a > 128 ? 128 : a;
      for (int c = 0; c < 3; ++c)
        d[4 * x + c] = static_cast<uint8_t>(s2[4 * x + c] + ((s1[4 * x + c] - s2[4 * x + c]) * a >> 7));
    }
  }
}

void PixTransDither(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t) {
  if (!Usable(dst, first) || !Usable(dst, second)) return;
  const int W = dst->Width(), H = dst->Height();
  int level = static_cast<int>(ClampUnit(t) * 16);
  // t = 1 would index one level past the table; it shows the last level.
  if (level > 15) level = 15;
  const uint8_t* pattern = g_abDitherPattern[level];
  for (int y = 0; y < H; ++y) {
    const int by = (y >> 2) & 3;
    for (int x = 0; x < W; x += 4) {
      // Cells run down the columns: block column 1, block row 2 reads cell 6. The pattern repeats
      // every 16 pixels both ways.
      const CBuffer* pic = pattern[((x >> 2) & 3) * 4 + by] ? first : second;
      // The last block of a row is cut when W is not a multiple of 4, so the copy stays inside the
      // row.
      PixCopyRowBgr(PixAt(dst, x, y), PixAt(pic, x, y), W - x < 4 ? W - x : 4);
    }
  }
}
