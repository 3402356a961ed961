#include "gfx/pix_rotate.h"

#include <cmath>
#include <vector>

#include "gfx/pix_clip.h"
#include "gfx/pix_scale.h"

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
