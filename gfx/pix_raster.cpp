#include "gfx/pix_raster.h"

#include "gfx/pix_copy.h"
#include "gfx/pix_scale.h"
#include "gfx/pix_trans_util.h"

using namespace pixtrans;

const uint32_t g_anRasterSine[65] = {32, 35, 38, 41, 44, 47, 50, 52, 55, 57, 59, 60, 62, 63, 63, 64, 64,
                                     64, 63, 63, 62, 60, 59, 57, 55, 52, 50, 47, 44, 41, 38, 35, 32, 29,
                                     26, 23, 20, 17, 14, 12, 9,  7,  5,  4,  2,  1,  1,  0,  0,  0,  1,
                                     1,  2,  4,  5,  7,  9,  12, 14, 17, 20, 23, 26, 29, 32};

int g_nRasterPhase = 0;
int g_nRasterAmp = 0;
int g_nWobbleCount = 0;
int g_nShakeCount = 0;

namespace {

int Clamp(int v, int lo, int hi) { return v < lo ? lo : v > hi ? hi : v; }

// Mode 0 resets the amplitude and phase, mode 2 zeroes the amplitude, mode 1 clamps it.
void WobbleShakeMode(int mode) {
  if (mode == 0) {
    g_nRasterAmp = 0;
    g_nRasterPhase = 0;
  } else if (mode == 2) {
    g_nRasterAmp = 0;
  } else {
    g_nRasterAmp = Clamp(g_nRasterAmp, -2, 64);
  }
}

// A counter above 32 restarts at 0 (as does one made negative from outside).
int& Counter(int& c) {
  if (c > 32 || c < 0) c = 0;
  return c;
}

}  // namespace

int PixRasterRipple(CBuffer* dst, const CBuffer* screen, int mode, int update) {
  if (!Usable(dst, screen)) return 0;
  int amp = 0;
  if (mode == 0) {
    g_nRasterPhase = 0;
    g_nRasterAmp = 0;
  } else {
    amp = Clamp(g_nRasterAmp - (mode == 2 ? 4 : 0), -2, 64);
  }
  const int W = dst->Width();
  int p = g_nRasterPhase & 63;
  int rowsLeft = p == 63 ? 1 : 2;  // each phase covers two rows, 63 only one
  for (int y = 0; y < dst->Height(); ++y) {
    const int v = static_cast<int>(g_anRasterSine[p]);
    // Divisions truncate towards zero; below phase 32 the row moves left, else right.
    const int shift = p < 32 ? -(((v - 32) * amp / 64) / 2) : ((32 - v) * amp / 64) / 2;
    PixShiftRowBgr(PixAt(dst, 0, y), PixAt(screen, 0, y), W, shift);
    if (--rowsLeft == 0) {
      p = (p + 1) & 63;
      rowsLeft = p == 63 ? 1 : 2;
    }
  }
  if (update) {
    if (amp != 64) amp += 2;
    g_nRasterPhase = (g_nRasterPhase + 1) & 63;
  }
  g_nRasterAmp = amp;
  return mode == 2 && amp <= 0 ? 1 : 0;
}

int PixRasterWobble(CBuffer* dst, const CBuffer* screen, int mode, int update) {
  if (!Usable(dst, screen)) return 0;
  WobbleShakeMode(mode);
  int& count = Counter(g_nWobbleCount);
  const int W = dst->Width(), H = dst->Height(), q = H / 60;
  // Drawn height change of a band at phase p: shorter for 0..15, taller for 16..32.
  auto delta = [](int p) {
    const int v = static_cast<int>(g_anRasterSine[2 * p]);
    return p < 16 ? -((v - 32) / 16) : (32 - v) / 16;
  };
  int p = count, band = 0, srcRow = 0, dstRow = 0;
  while (band < 60) {
    // Consecutive bands with the same change form one run, drawn with one stretch.
    const int d = delta(p);
    int bands = 0, drawn = 0;
    while (band < 60 && delta(p) == d) {
      drawn += q + d;
      ++bands;
      ++band;
      p = p == 32 ? 0 : p + 1;
    }
    const int sh = q * bands < H - srcRow ? q * bands : H - srcRow;
    const int dh = drawn < H - dstRow ? drawn : H - dstRow;
    if (sh > 0 && dh > 0) PixBltStretch(dst, 0, dstRow, W, dh, screen, 0, srcRow, W, sh, 0);
    srcRow += q * bands;
    dstRow += drawn;
  }
  if (update) ++count;
  return mode == 2 ? 1 : 0;
}

int PixRasterShake(CBuffer* dst, const CBuffer* screen, int mode, int update) {
  if (!Usable(dst, screen)) return 0;
  WobbleShakeMode(mode);
  int& count = Counter(g_nShakeCount);
  const int W = dst->Width(), H = dst->Height();
  PixBltStretch(dst, 0, 0, W, H, screen, (count & 1) ? 16 : 0, 0, W - 16, H, 0);
  if (update) ++count;
  return mode == 2 ? 1 : 0;
}
