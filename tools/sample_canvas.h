#pragma once
// The sample game's drawing surface: a picture in the writers' pixel order (B, G, R, A, rows top
// first) with the few shapes the sample's pictures are made of.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "tests/support/picture_writer.h"

namespace sample {

using zor_test::Pixels;
using zor_test::Rgba;

struct Canvas {
  int w, h;
  Pixels px;
  Canvas(int width, int height, Rgba fill = {}) : w(width), h(height), px(static_cast<size_t>(width) * height, fill) {}
  Canvas(int width, int height, Pixels pixels) : w(width), h(height), px(std::move(pixels)) {}
  Rgba& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  const Rgba& at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  void Rect(int x0, int y0, int x1, int y1, Rgba c) {
    for (int y = std::max(0, y0); y < std::min(h, y1); ++y)
      for (int x = std::max(0, x0); x < std::min(w, x1); ++x) at(x, y) = c;
  }
  // A frame `width` pixels wide inside the rectangle.
  void Border(int x0, int y0, int x1, int y1, int width, Rgba c) {
    Rect(x0, y0, x1, y0 + width, c);
    Rect(x0, y1 - width, x1, y1, c);
    Rect(x0, y0, x0 + width, y1, c);
    Rect(x1 - width, y0, x1, y1, c);
  }
  void Disc(int cx, int cy, int r, Rgba c) {
    for (int y = std::max(0, cy - r); y < std::min(h, cy + r + 1); ++y)
      for (int x = std::max(0, cx - r); x < std::min(w, cx + r + 1); ++x)
        if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) at(x, y) = c;
  }
};

inline Rgba Opaque(int r, int g, int b) {
  return {static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r), 255};
}

// A vertical gradient from `top` to `bottom`: the skies of the backgrounds.
inline Canvas Sky(Rgba top, Rgba bottom) {
  Canvas c(1280, 720);
  for (int y = 0; y < 720; ++y) {
    auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * y / 719); };
    c.Rect(0, y, 1280, y + 1, {mix(top.b, bottom.b), mix(top.g, bottom.g), mix(top.r, bottom.r), 255});
  }
  return c;
}

}  // namespace sample
