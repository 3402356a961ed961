// Transitions that average the picture over blocks, windows and runs: mosaic, blur and smears.
#include <cstddef>
#include <cstring>
#include <vector>

#include "gfx/pix_trans.h"
#include "gfx/pix_trans_util.h"
#include "gfx/zor_rand.h"

using namespace pixtrans;

void PixTransMosaic(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int W = dst->Width(), H = dst->Height();
  const int b = static_cast<int>(ClampUnit(t) * 32 + 8);
  for (int y0 = 0; y0 < H; y0 += b) {
    const int y1 = y0 + b < H ? y0 + b : H;
    for (int x0 = 0; x0 < W; x0 += b) {
      const int x1 = x0 + b < W ? x0 + b : W;
      int sum[3] = {0, 0, 0};
      for (int y = y0; y < y1; ++y) {
        const uint8_t* s = PixAt(src, x0, y);
        for (int x = x0; x < x1; ++x, s += 4)
          for (int c = 0; c < 3; ++c) sum[c] += s[c];
      }
      const int n = (x1 - x0) * (y1 - y0);
      const uint8_t avg[3] = {uint8_t(sum[0] / n), uint8_t(sum[1] / n), uint8_t(sum[2] / n)};
      for (int y = y0; y < y1; ++y) {
        uint8_t* d = PixAt(dst, x0, y);
        for (int x = x0; x < x1; ++x, d += 4) std::memcpy(d, avg, 3);
      }
    }
  }
}

void PixTransBlur(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int W = dst->Width(), H = dst->Height();
  int r = static_cast<int>(ClampUnit(t) * 320);
  if (r > 320) r = 320;
  if (r < 2) {
    if (dst != src) CopyBgrAll(dst, src);
    return;
  }
  // A running sum over the window [x - r, x + r] cut to the row. Blurring a picture in place
  // reads each row from a copy taken before it is written.
  std::vector<uint8_t> rowCopy(dst == src ? static_cast<size_t>(W) * 4 : 0);
  for (int y = 0; y < H; ++y) {
    const uint8_t* s = PixAt(src, 0, y);
    if (dst == src) {
      std::memcpy(rowCopy.data(), s, rowCopy.size());
      s = rowCopy.data();
    }
    uint8_t* d = PixAt(dst, 0, y);
    int sum[3] = {0, 0, 0};
    int lo = 0, hi = 0;  // the window is columns [lo, hi)
    for (int x = 0; x < W; ++x) {
      const int wantHi = x + r + 1 < W ? x + r + 1 : W, wantLo = x - r > 0 ? x - r : 0;
      for (; hi < wantHi; ++hi)
        for (int c = 0; c < 3; ++c) sum[c] += s[4 * hi + c];
      for (; lo < wantLo; ++lo)
        for (int c = 0; c < 3; ++c) sum[c] -= s[4 * lo + c];
      const int n = hi - lo;
      for (int c = 0; c < 3; ++c) d[4 * x + c] = static_cast<uint8_t>(sum[c] / n);
      d[4 * x + 3] = 0;
    }
  }
}

namespace {

// One smear line of count pixels, dStep and sStep bytes apart. Each run is read before it is
// written, so a picture can be smeared in place.
void SmearLine(uint8_t* d, const uint8_t* s, int count, intptr_t dStep, intptr_t sStep, int L) {
  for (int i = 0; i < count;) {
    int len = ZorRand() % L + 1;
    if (len > count - i) len = count - i;
    int sum[3] = {0, 0, 0};
    for (int k = 0; k < len; ++k)
      for (int c = 0; c < 3; ++c) sum[c] += s[(i + k) * sStep + c];
    for (int k = 0; k < len; ++k) {
      uint8_t* p = d + (i + k) * dStep;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(sum[c] / len);
      p[3] = 0;
    }
    i += len;
  }
}

}  // namespace

void PixTransSmearH(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int L = static_cast<int>(ClampUnit(t) * 256 + 16);
  for (int y = 0; y < dst->Height(); ++y) SmearLine(PixAt(dst, 0, y), PixAt(src, 0, y), dst->Width(), 4, 4, L);
}

void PixTransSmearV(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int L = static_cast<int>(ClampUnit(t) * 256 + 16);
  for (int x = 0; x < dst->Width(); ++x)
    SmearLine(PixAt(dst, x, 0), PixAt(src, x, 0), dst->Height(), dst->m_nPitch, src->m_nPitch, L);
}
