#include "gfx/pix_rotate.h"

#include <cmath>
#include <vector>

#include "gfx/pix_clip.h"
#include "gfx/pix_lanes.h"
#include "gfx/pix_scale.h"

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wpsabi"  // the AVX2 helpers are called inline only
#endif

namespace {

// trunc() into an int; values past the int range are limited and NaN gives 0.
int TruncInt(double v) {
  if (!(v == v)) return 0;
  if (v > 1e9) return 1000000000;
  if (v < -1e9) return -1000000000;
  return static_cast<int>(v);
}

struct SinCos {
  int s, c;
  explicit SinCos(double angle) {
    const double theta = angle * 6.283185307 / 360;
    s = TruncInt(std::sin(theta) * 128);
    c = TruncInt(std::cos(theta) * 128);
  }
};

// The vector path of the rotate-and-zoom, the same integers regrouped: each column's x0 * c and
// x0 * s are made once, so that a row's source point is ((xc + y0 * s) >> 7) + cx and
// ((y0 * c - xs) >> 7) + cy. With AVX2 eight source pixels are gathered at a time (those outside
// the source read as black without touching memory); without it the row goes a pixel at a time.
struct RotateRow {
  const int32_t* xc;
  const int32_t* xs;
  int ys, yc;  // y0 * s and y0 * c of the row
  const CBuffer* src;
  int cx, cy;
};

inline void RotateRowPlain(uint8_t* p, const RotateRow& r, int from, int to) {
  const int W = r.src->Width(), H = r.src->Height();
  for (int i = from; i < to; ++i) {
    const int sx = ((r.xc[i] + r.ys) >> 7) + r.cx, sy = ((r.yc - r.xs[i]) >> 7) + r.cy;
    uint8_t* q = p + 4 * i;
    if (sx >= 0 && sx < W && sy >= 0 && sy < H) {
      const uint8_t* s = PixAt(r.src, sx, sy);
      q[0] = s[0];
      q[1] = s[1];
      q[2] = s[2];
    } else {
      q[0] = q[1] = q[2] = 0;
    }
  }
}

#if ZOR_PIX_AVX2
ZOR_AVX2 int RotateRowWide(uint8_t* p, const RotateRow& r, int n) {
  const __m256i ys = _mm256_set1_epi32(r.ys), yc = _mm256_set1_epi32(r.yc);
  const __m256i cx = _mm256_set1_epi32(r.cx), cy = _mm256_set1_epi32(r.cy);
  const __m256i W = _mm256_set1_epi32(r.src->Width()), H = _mm256_set1_epi32(r.src->Height());
  const __m256i below = _mm256_set1_epi32(-1), pitch = _mm256_set1_epi32(r.src->m_nPitch);
  const __m256i colour = _mm256_set1_epi32(0x00FFFFFF);
  const int* bits = reinterpret_cast<const int*>(r.src->m_pBits);
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i xc = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.xc + i));
    const __m256i xs = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.xs + i));
    const __m256i sx = _mm256_add_epi32(_mm256_srai_epi32(_mm256_add_epi32(xc, ys), 7), cx);
    const __m256i sy = _mm256_add_epi32(_mm256_srai_epi32(_mm256_sub_epi32(yc, xs), 7), cy);
    const __m256i inside =
        _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(sx, below), _mm256_cmpgt_epi32(W, sx)),
                         _mm256_and_si256(_mm256_cmpgt_epi32(sy, below), _mm256_cmpgt_epi32(H, sy)));
    const __m256i offset = _mm256_add_epi32(_mm256_mullo_epi32(sy, pitch), _mm256_slli_epi32(sx, 2));
    const __m256i px = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), bits, offset, inside, 1);
    const __m256i d = pixlanes::Load8(p + 4 * i);
    pixlanes::Store8(p + 4 * i, _mm256_or_si256(_mm256_and_si256(px, colour), _mm256_andnot_si256(colour, d)));
  }
  return i;
}
#endif

void RotateZoomLanes(CBuffer* dst, const CBuffer* src, const PixBlitRect& r, const int32_t* X, const int32_t* Y,
                     const SinCos& sc) {
  const int cx = src->Width() / 2, cy = src->Height() / 2;
  std::vector<int32_t> xc(r.w), xs(r.w);
  for (int i = 0; i < r.w; ++i) {
    const int x0 = X[r.srcX + i] - cx;
    xc[i] = x0 * sc.c;
    xs[i] = x0 * sc.s;
  }
  [[maybe_unused]] const bool wide = PixWideLanes();
  for (int j = 0; j < r.h; ++j) {
    const int y0 = Y[r.srcY + j] - cy;
    const RotateRow row{xc.data(), xs.data(), y0 * sc.s, y0 * sc.c, src, cx, cy};
    uint8_t* p = PixAt(dst, r.dstX, r.dstY + j);
    int i = 0;
#if ZOR_PIX_AVX2
    if (wide) i = RotateRowWide(p, row, r.w);
#endif
    RotateRowPlain(p, row, i, r.w);
  }
}

}  // namespace

void PixZoomRects(const CBuffer* src, double factor, PixZoomRect* srcRect, PixZoomRect* dstRect) {
  const int W = src->Width(), H = src->Height();
  const int cx = W / 2, cy = H / 2;  // (640, 360) on the screen
  *srcRect = {0, 0, W, H};
  *dstRect = {0, 0, W, H};
  if (factor > 1) {
    // A factor above the picture's size would leave no source pixel to stretch: keep one.
    int w = TruncInt(W / factor), h = TruncInt(H / factor);
    if (w < 1) w = 1;
    if (h < 1) h = 1;
    *srcRect = {cx - (w >> 1), cy - (h >> 1), w, h};
  } else if (factor < 1 || factor != factor) {
    const int w = TruncInt(W * factor), h = TruncInt(H * factor);
    *dstRect = {cx - (w >> 1), cy - (h >> 1), w, h};
  }
}

void PixZoomScreenDraw(CBuffer* dst, const CBuffer* src, const PixZoomRect& s, const PixZoomRect& d) {
  PixBltStretch(dst, d.x, d.y, d.w, d.h, src, s.x, s.y, s.w, s.h, 0);
}

void PixZoomScreen(CBuffer* dst, const CBuffer* src, double factor, PixZoomRect* out, int draw) {
  if (!dst || !src) return;
  PixZoomRect s, d;
  PixZoomRects(src, factor, &s, &d);
  if (factor < 1 && out) *out = d;
  if (factor != 0 && draw == 1) PixZoomScreenDraw(dst, src, s, d);
}

void PixRotateZoomScreenDraw(CBuffer* dst, const CBuffer* src, const PixZoomRect& s, const PixZoomRect& d,
                             double angle) {
  if (!dst->m_pBits || !src->m_pBits || s.w < 1 || s.h < 1) return;
  PixBlitRect r{d.x, d.y, d.w, d.h, 0, 0};  // srcX/srcY here count the rectangle's own columns
  if (!PixClipToDest(dst, r)) return;
  std::vector<int32_t> X(d.w), Y(d.h);
  PixStretchTable(X.data(), s.w, d.w, s.x);
  PixStretchTable(Y.data(), s.h, d.h, s.y);
  const SinCos sc(angle);
  if (dst->UsesMMX()) return RotateZoomLanes(dst, src, r, X.data(), Y.data(), sc);
  const int W = src->Width(), H = src->Height(), cx = W / 2, cy = H / 2;
  for (int j = 0; j < r.h; ++j) {
    uint8_t* p = PixAt(dst, r.dstX, r.dstY + j);
    const int y0 = Y[r.srcY + j] - cy;
    for (int i = 0; i < r.w; ++i, p += 4) {
      const int x0 = X[r.srcX + i] - cx;
      const int sx = ((x0 * sc.c + y0 * sc.s) >> 7) + cx, sy = ((y0 * sc.c - x0 * sc.s) >> 7) + cy;
      if (sx >= 0 && sx < W && sy >= 0 && sy < H) {
        const uint8_t* q = PixAt(src, sx, sy);
        p[0] = q[0];
        p[1] = q[1];
        p[2] = q[2];
      } else {
        p[0] = p[1] = p[2] = 0;
      }
    }
  }
}

void PixRotateZoomScreen(CBuffer* dst, const CBuffer* src, double factor, double angle) {
  if (!dst || !src || factor == 0) return;
  PixZoomRect s, d;
  PixZoomRects(src, factor, &s, &d);
  PixRotateZoomScreenDraw(dst, src, s, d, angle);
}

void PixBltRotate(CBuffer* dst, int dstX, int dstY, const CBuffer* src, int w, int h, int cx, int cy, double angle,
                  int alphaMode) {
  if (!dst || !dst->m_pBits || !src || !src->m_pBits) return;
  // The window is cut to what the destination holds from its position, and window pixels at
  // negative positions are skipped, so nothing is written outside the destination.
  PixBlitRect r{dstX, dstY, w, h, 0, 0};
  if (!PixClipToDest(dst, r)) return;
  const SinCos sc(angle);
  const int W = src->Width(), H = src->Height();
  for (int jj = 0; jj < r.h; ++jj) {
    const int j = r.srcY + jj;
    uint8_t* p = PixAt(dst, r.dstX, r.dstY + jj);
    for (int ii = 0; ii < r.w; ++ii, p += 4) {
      const int i = r.srcX + ii;
      const int sx = ((sc.c * (i - cx) + sc.s * (j - cy)) >> 7) + cx;
      const int sy = ((sc.c * (j - cy) - sc.s * (i - cx)) >> 7) + cy;
      if (sx < 0 || sx >= W || sy < 0 || sy >= H) continue;
      const uint8_t* q = PixAt(src, sx, sy);
      if (alphaMode == 1) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(p[c] + ((q[c] - p[c]) * q[3] >> 8));
      } else {
        p[0] = q[0];
        p[1] = q[1];
        p[2] = q[2];
      }
    }
  }
}
