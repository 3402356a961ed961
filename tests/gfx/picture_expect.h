#pragma once
// Shared expectations of the picture tests: pixel blocks read back as B, G, R, A values.
#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/picture_writer.h"

namespace zor_test {

inline Pixels ReadPixels(const uint8_t* block, int width, int height, int pitch = 0) {
  if (!pitch) pitch = width * 4;
  Pixels out(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) std::memcpy(&out[static_cast<size_t>(y) * width], block + y * pitch, width * 4);
  return out;
}

// What a picture is expected to decode to when loaded into 32-bit pixels: opaque colours
// through a palette.
inline Pixels ThroughPalette(const std::vector<uint8_t>& indices, const Palette& palette) {
  Pixels out;
  for (uint8_t i : indices) out.push_back(Rgba{palette[i].b, palette[i].g, palette[i].r, 255});
  return out;
}

inline Palette TestPalette() {
  Palette p(256);
  for (int i = 0; i < 256; ++i) p[i] = Rgba{static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7), 0};
  return p;
}

inline std::vector<uint8_t> PatternIndices(int width, int height, int seed) {
  std::vector<uint8_t> v(static_cast<size_t>(width) * height);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<uint8_t>(i * 11 + seed);
  return v;
}

inline Pixels Opaque(const Pixels& px) {
  Pixels out = px;
  for (Rgba& p : out) p.a = 255;
  return out;
}

// The file with `gap` bytes of 0xCC put before its pixel data and bfOffBits moved past them, so
// that a reader taking the pixels from a fixed place instead of bfOffBits shows.
inline std::vector<uint8_t> WithPixelGap(std::vector<uint8_t> file, uint32_t gap) {
  uint32_t offset = file[10] | (file[11] << 8) | (file[12] << 16) | (static_cast<uint32_t>(file[13]) << 24);
  file.insert(file.begin() + offset, gap, 0xCC);
  offset += gap;
  for (int i = 0; i < 4; ++i) file[10 + i] = static_cast<uint8_t>(offset >> (8 * i));
  return file;
}

}  // namespace zor_test
