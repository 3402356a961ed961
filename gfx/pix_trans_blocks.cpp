// Transitions that average the picture over blocks, windows and runs: mosaic, blur and smears.
#include <cstddef>
#include <cstring>
#include <vector>

#include "gfx/pix_trans.h"
#include "gfx/pix_trans_lanes.h"
#include "gfx/pix_trans_util.h"
#include "gfx/zor_rand.h"

using namespace pixtrans;

void PixTransMosaic(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int W = dst->Width(), H = dst->Height();
  const int b = static_cast<int>(ClampUnit(t) * 32 + 8);
  if (dst->UsesMMX()) return MosaicLanes(dst, src, b);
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

namespace {

// Exact truncating division of a window sum (below 2^18) by its count n (at most 641):
// sum * ceil(2^32 / n) >> 32. The rounding error of the reciprocal stays below 1 / n.
struct Reciprocals {
  uint64_t m[642];
  Reciprocals() {
    m[0] = 0;
    for (uint64_t n = 1; n < 642; ++n) m[n] = ((uint64_t{1} << 32) + n - 1) / n;
  }
};
const Reciprocals kReciprocals;

}  // namespace

void PixTransBlur(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int W = dst->Width(), H = dst->Height();
  int r = static_cast<int>(ClampUnit(t) * 320);
  if (r > 320) r = 320;
  if (r < 2) {
    if (dst != src) CopyBgrAll(dst, src);
    return;
  }
  if (dst->UsesMMX()) return BlurRowsLanes(dst, src, r);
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
    uint32_t sb = 0, sg = 0, sr = 0;
    int hi = r + 1 < W ? r + 1 : W;  // the window is [lo, hi)
    for (int i = 0; i < hi; ++i) {
      sb += s[4 * i];
      sg += s[4 * i + 1];
      sr += s[4 * i + 2];
    }
    for (int x = 0; x < W; ++x) {
      const int lo = x - r > 0 ? x - r : 0;
      const uint64_t m = kReciprocals.m[hi - lo];
      d[4 * x] = static_cast<uint8_t>(sb * m >> 32);
      d[4 * x + 1] = static_cast<uint8_t>(sg * m >> 32);
      d[4 * x + 2] = static_cast<uint8_t>(sr * m >> 32);
      d[4 * x + 3] = 0;
      if (hi < W) {
        sb += s[4 * hi];
        sg += s[4 * hi + 1];
        sr += s[4 * hi + 2];
        ++hi;
      }
      if (x - r >= 0) {
        sb -= s[4 * (x - r)];
        sg -= s[4 * (x - r) + 1];
        sr -= s[4 * (x - r) + 2];
      }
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
  const bool vector = dst->UsesMMX();
  for (int y = 0; y < dst->Height(); ++y) {
    if (vector)
      SmearRowLanes(PixAt(dst, 0, y), PixAt(src, 0, y), dst->Width(), L);
    else
      SmearLine(PixAt(dst, 0, y), PixAt(src, 0, y), dst->Width(), 4, 4, L);
  }
}

void PixTransSmearV(CBuffer* dst, const CBuffer* src, float t) {
  if (!Usable(dst, src)) return;
  const int L = static_cast<int>(ClampUnit(t) * 256 + 16);
  const int W = dst->Width(), H = dst->Height();
  if (W <= 0 || H <= 0) return;
  // Walking down columns touches a new page on every row, so the picture is walked by rows:
  // 1. the run lengths are drawn column after column (the generator's order) and each run's
  //    last row is marked;
  // 2. top-down, each column's run sums grow and at a run's last row its average is written
  //    there (that source row has been read; rows below are still unread);
  // 3. bottom-up, each column carries the average found at a run's last row up through the run.
  std::vector<uint8_t> runEnds(static_cast<size_t>(W) * H);
  for (int x = 0; x < W; ++x)
    for (int y = 0; y < H;) {
      int len = ZorRand() % L + 1;
      if (len > H - y) len = H - y;
      y += len;
      runEnds[static_cast<size_t>(y - 1) * W + x] = 1;
    }
  if (dst->UsesMMX()) return SmearColumnsLanes(dst, src, runEnds.data());
  std::vector<uint32_t> sums(static_cast<size_t>(W) * 3, 0);
  std::vector<int> starts(W, 0);
  for (int y = 0; y < H; ++y) {
    const uint8_t* s = PixAt(src, 0, y);
    uint8_t* d = PixAt(dst, 0, y);
    const uint8_t* ends = &runEnds[static_cast<size_t>(y) * W];
    for (int x = 0; x < W; ++x) {
      uint32_t* sum = &sums[3 * x];
      sum[0] += s[4 * x];
      sum[1] += s[4 * x + 1];
      sum[2] += s[4 * x + 2];
      if (ends[x]) {
        const uint32_t len = static_cast<uint32_t>(y + 1 - starts[x]);
        for (int c = 0; c < 3; ++c) d[4 * x + c] = static_cast<uint8_t>(sum[c] / len);
        d[4 * x + 3] = 0;
        sum[0] = sum[1] = sum[2] = 0;
        starts[x] = y + 1;
      }
    }
  }
  std::vector<uint32_t> carry(W, 0);
  for (int y = H - 1; y >= 0; --y) {
    uint8_t* d = PixAt(dst, 0, y);
    const uint8_t* ends = &runEnds[static_cast<size_t>(y) * W];
    for (int x = 0; x < W; ++x) {
      if (ends[x])
        std::memcpy(&carry[x], d + 4 * x, 4);
      else
        std::memcpy(d + 4 * x, &carry[x], 4);
    }
  }
}
