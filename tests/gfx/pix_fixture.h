#pragma once
// Small pixel buffers for the kernel tests, and the reference arithmetic the kernels must match.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/app_base.h"
#include "gfx/CBuffer.h"
#include "gfx/pix_lanes.h"

namespace pixtest {

using Px = std::array<uint8_t, 4>;  // B, G, R, A

// A heap buffer of w x h pixels; with mmx its flag pointer is the application's MMX switch.
struct Buf {
  CBuffer b;
  Buf(int w, int h, bool mmx = false) {
    g_cApp.m_bUseMMX = 1;
    EXPECT_EQ(b.Create(1, w, h, mmx ? &g_cApp.m_bUseMMX : nullptr), 0);
  }
  ~Buf() { b.Release(); }
  Buf(const Buf&) = delete;
  Buf& operator=(const Buf&) = delete;
  CBuffer* operator->() { return &b; }
  CBuffer* get() { return &b; }
  Px at(int x, int y) const {
    Px p;
    std::memcpy(p.data(), b.Pixel(x, y), 4);
    return p;
  }
  void set(int x, int y, Px p) { std::memcpy(b.Pixel(x, y), p.data(), 4); }
  void fill(Px p) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x) set(x, y, p);
  }
  // Deterministic varied content: every byte from a small LCG.
  void noise(uint32_t seed) {
    for (int y = 0; y < b.Height(); ++y)
      for (int x = 0; x < b.Width(); ++x)
        for (int c = 0; c < 4; ++c) {
          seed = seed * 1103515245u + 12345u;
          b.Pixel(x, y)[c] = static_cast<uint8_t>(seed >> 23);
        }
  }
  std::vector<uint8_t> bytes() const {
    std::vector<uint8_t> v;
    for (int y = 0; y < b.Height(); ++y) v.insert(v.end(), b.Pixel(0, y), b.Pixel(0, y) + 4 * b.Width());
    return v;
  }
};

// Every pixel tells where it came from: B, G the column and row (low bytes), R their sum.
inline void Coordinates(Buf& b, int div = 1) {
  for (int y = 0; y < b->Height(); ++y)
    for (int x = 0; x < b->Width(); ++x)
      b.set(x, y, {uint8_t(x / div), uint8_t(y / div), uint8_t((x + y) & 0xFF), 0xA0});
}
// B, G, R of a pixel with another alpha byte.
inline Px WithAlpha(Px p, uint8_t a) {
  p[3] = a;
  return p;
}

// One 16-bit lane of the MMX blend: d + ((s - d) * f >> 7), the product's low 16 bits taken as a
// signed word, then packed to a byte with unsigned saturation.
inline uint8_t LaneBlend(int s, int d, int f) {
  uint16_t low = static_cast<uint16_t>((s - d) * f);
  int16_t word = static_cast<int16_t>(low);
  int16_t shifted = static_cast<int16_t>(word >> 7);
  int16_t sum = static_cast<int16_t>(d + shifted);
  return static_cast<uint8_t>(sum < 0 ? 0 : sum > 255 ? 255 : sum);
}
inline uint8_t LaneAdds(int a, int b) { return static_cast<uint8_t>(a + b > 255 ? 255 : a + b); }
inline uint8_t LaneSubs(int a, int b) { return static_cast<uint8_t>(a - b < 0 ? 0 : a - b); }
// Runs body once per lane width of the MMX paths the processor offers (four-pixel SSE2 always,
// eight-pixel AVX2 where present), forcing the choice; the processor's default afterwards.
template <class F>
void ForEachLaneWidth(F body) {
  for (bool wide : {false, true}) {
    if (PixSetWideLanes(wide) != wide) continue;
    SCOPED_TRACE(wide ? "AVX2 lanes" : "SSE2 lanes");
    body();
  }
  PixSetWideLanes(true);
}
inline uint8_t PlainBlend(int s, int d, int a) { return static_cast<uint8_t>(d + ((s - d) * a >> 8)); }

}  // namespace pixtest
