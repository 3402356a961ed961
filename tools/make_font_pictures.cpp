// Writes the two picture glyphs of the text renderer, res/FONT00.bmp (a heart: "@" with any
// byte but '1') and res/FONT01.bmp (a quaver: "@1"): 88 x 88, 8 bits per pixel, a 256-entry grey
// colour table, bottom-up. Pixel values are grey levels (0 empty, 255 full), smoothed by 8 x 8
// supersampling. Both shapes are asymmetric, so a picture drawn upside down or mirrored shows.
//
//   c++ -std=c++20 -O2 -o /tmp/make_font_pictures tools/make_font_pictures.cpp
//   /tmp/make_font_pictures res
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kSize = 88;
constexpr int kSamples = 8;

using Shape = std::function<bool(double x, double y)>;  // x, y in 0..1, y down

// Heart with its point at the bottom, leaning to the right.
bool Heart(double x, double y) {
  double u = (x - 0.5) * 2.5 + (0.5 - y) * 0.25;
  double v = (0.55 - y) * 2.5;
  double a = u * u + v * v - 1;
  return a * a * a - u * u * v * v * v <= 0;
}

// Quaver: a tilted head at the bottom left, a stem up its right side, a flag to the right.
bool Quaver(double x, double y) {
  double hx = x - 0.36, hy = y - 0.76;
  double c = std::cos(-0.45), s = std::sin(-0.45);
  double rx = hx * c - hy * s, ry = hx * s + hy * c;
  if ((rx * rx) / (0.17 * 0.17) + (ry * ry) / (0.115 * 0.115) <= 1) return true;
  if (x >= 0.47 && x <= 0.54 && y >= 0.08 && y <= 0.74) return true;
  double fx = x - 0.54, fy = y - 0.08;
  if (fx >= 0 && fx <= 0.3 && fy >= 0) {
    double top = 0.55 * fx + 0.12 * std::sin(fx * 9);
    return fy >= top && fy <= top + 0.11;
  }
  return false;
}

std::vector<uint8_t> Draw(const Shape& shape) {
  std::vector<uint8_t> px(kSize * kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      int hits = 0;
      for (int j = 0; j < kSamples; ++j)
        for (int i = 0; i < kSamples; ++i)
          hits += shape((x + (i + 0.5) / kSamples) / kSize, (y + (j + 0.5) / kSamples) / kSize);
      px[y * kSize + x] = static_cast<uint8_t>(hits * 255 / (kSamples * kSamples));
    }
  return px;
}

void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

bool WriteBmp(const std::string& path, const std::vector<uint8_t>& px) {
  const uint32_t pixelsAt = 14 + 40 + 1024, size = pixelsAt + kSize * kSize;  // 88 is a multiple of 4
  std::vector<uint8_t> b;
  b.push_back('B');
  b.push_back('M');
  Put32(b, size);
  Put32(b, 0);
  Put32(b, pixelsAt);
  Put32(b, 40);
  Put32(b, kSize);
  Put32(b, kSize);  // positive: bottom-up
  Put16(b, 1);
  Put16(b, 8);
  Put32(b, 0);
  Put32(b, kSize * kSize);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 256);
  Put32(b, 0);
  for (int i = 0; i < 256; ++i) {
    b.push_back(i);
    b.push_back(i);
    b.push_back(i);
    b.push_back(0);
  }
  for (int y = kSize - 1; y >= 0; --y) b.insert(b.end(), px.begin() + y * kSize, px.begin() + (y + 1) * kSize);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "res";
  if (!WriteBmp(dir + "/FONT00.bmp", Draw(Heart)) || !WriteBmp(dir + "/FONT01.bmp", Draw(Quaver))) {
    std::fprintf(stderr, "cannot write the pictures into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
