/*
 * Takes a snapshot of a window's client area as opaque pixels. ComposeClient holds the window's
 * framebuffer lock while it either copies the framebuffer or runs the 1280 x 720 scaled frame
 * through ScaleLinear and clips the result to the client area.
 */
#include "platform/compose.h"

#include <algorithm>

#include "platform/window_model.h"

namespace plat {

void ScaleLinear(const uint32_t* src, int w, int h, int sp, uint32_t* dst, int dw, int dh, int dp) {
  if (w <= 0 || h <= 0 || dw <= 0 || dh <= 0) return;
  // 16.16 fixed point: source position of the centre of each destination pixel.
  std::vector<int> x0(dw), fx(dw);
  for (int x = 0; x < dw; ++x) {
    // Scaling width 2 to 4, x = 1 gives 49152 - 32768 = 16384, a quarter of the way from pixel 0
    // to pixel 1; x = 0 gives -16384 and is clamped to 0.
    int64_t p = ((2 * static_cast<int64_t>(x) + 1) * w * 65536) / (2 * dw) - 32768;
    p = std::clamp<int64_t>(p, 0, static_cast<int64_t>(w - 1) * 65536);
    x0[x] = static_cast<int>(p >> 16);
    fx[x] = static_cast<int>(p & 0xFFFF);
  }
  for (int y = 0; y < dh; ++y) {
    int64_t p = ((2 * static_cast<int64_t>(y) + 1) * h * 65536) / (2 * dh) - 32768;
    p = std::clamp<int64_t>(p, 0, static_cast<int64_t>(h - 1) * 65536);
    int y0 = static_cast<int>(p >> 16), fy = static_cast<int>(p & 0xFFFF);
    // The last row has no successor and blends with itself; columns do the same below.
    int y1 = std::min(y0 + 1, h - 1);
    const uint32_t* r0 = src + static_cast<int64_t>(y0) * sp;
    const uint32_t* r1 = src + static_cast<int64_t>(y1) * sp;
    uint32_t* out = dst + static_cast<int64_t>(y) * dp;
    for (int x = 0; x < dw; ++x) {
      int a = x0[x], b = std::min(a + 1, w - 1), f = fx[x];
      uint32_t px = 0xFF000000u;
      for (int s = 0; s < 24; s += 8) {
        int64_t c00 = (r0[a] >> s) & 0xFF, c01 = (r0[b] >> s) & 0xFF;
        int64_t c10 = (r1[a] >> s) & 0xFF, c11 = (r1[b] >> s) & 0xFF;
        int64_t top = c00 * (65536 - f) + c01 * f;
        int64_t bot = c10 * (65536 - f) + c11 * f;
        // Each pair of weights sums to 65536, so the product carries a factor of 2^32. Adding 2^31
        // before the shift rounds to nearest.
        int64_t v = (top * (65536 - fy) + bot * fy + (int64_t{1} << 31)) >> 32;
        px |= static_cast<uint32_t>(std::clamp<int64_t>(v, 0, 255)) << s;
      }
      out[x] = px;
    }
  }
}

Picture ComposeClient(HWND h) {
  Picture pic;
  // An invalid window gives an empty 0 x 0 picture.
  if (!IsWindow(h)) return pic;
  std::lock_guard<std::mutex> lk(h->fbMutex);
  pic.width = h->fbW;
  pic.height = h->fbH;
  pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, 0xFF000000u);
  if (h->scaledActive && h->scaledExists) {
    RECT d = h->scaledDst;
    int dw = d.right - d.left, dh = d.bottom - d.top;
    if (dw <= 0 || dh <= 0) return pic;
    std::vector<uint32_t> tmp(static_cast<size_t>(dw) * dh);
    ScaleLinear(h->scaled.data(), 1280, 720, 1280, tmp.data(), dw, dh, dw);
    // The whole rectangle is scaled first and clipped here, so a part outside the client does not
    // change the scale.
    for (int y = 0; y < dh; ++y) {
      int ty = d.top + y;
      if (ty < 0 || ty >= pic.height) continue;
      for (int x = 0; x < dw; ++x) {
        int tx = d.left + x;
        if (tx >= 0 && tx < pic.width) pic.pixels[static_cast<size_t>(ty) * pic.width + tx] = tmp[static_cast<size_t>(y) * dw + x];
      }
    }
    return pic;
  }
  for (size_t i = 0; i < pic.pixels.size(); ++i) pic.pixels[i] = h->fb[i] | 0xFF000000u;
  return pic;
}

}  // namespace plat
