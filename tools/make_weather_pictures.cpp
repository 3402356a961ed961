// Writes the six particle sheets of the weather into a folder (res/): SNOW01 and SNOW02 (soft
// flakes, 16 x 16 and 24 x 24), RAIN01 and RAIN02 (slanted streaks, 16 x 64 and 24 x 128), HANA01
// and HANA02 (a petal turning through 16 cells stacked from the top, 16 x 256 and 24 x 384), as
// run-packed 32-bit pictures with straight alpha. Smoothed by 4 x 4 supersampling.
//
//   cmake --build build --target zor_makeweather && ./build/zor_makeweather res
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/picture_writer.h"

namespace {

using zor_test::Pixels;
using zor_test::Rgba;

// Coverage of a cell w x h by a shape given in cell coordinates 0..1.
using Shape = std::function<double(double x, double y)>;  // alpha 0..1 at a point

void DrawCell(Pixels* px, int width, int top, int w, int h, Rgba colour, const Shape& shape) {
  constexpr int kS = 4;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      double sum = 0;
      for (int sy = 0; sy < kS; ++sy)
        for (int sx = 0; sx < kS; ++sx) sum += shape((x + (sx + 0.5) / kS) / w, (y + (sy + 0.5) / kS) / h);
      int a = static_cast<int>(std::lround(255 * sum / (kS * kS)));
      Rgba c = colour;
      c.a = static_cast<uint8_t>(a < 0 ? 0 : a > 255 ? 255 : a);
      if (c.a == 0) c = Rgba{};
      (*px)[static_cast<size_t>(top + y) * width + x] = c;
    }
}

double Flake(double x, double y) {
  double d = std::hypot(x - 0.5, y - 0.5) / 0.5;
  return d >= 1 ? 0 : (1 - d * d) * 0.95;
}

// A streak falling to the lower left, as rain moves 24 pixels left while it falls.
double Streak(double x, double y, double aspect) {
  double cx = 0.75 - 0.5 * y;  // the centre line runs from the upper right to the lower left
  double d = std::fabs(x - cx) * aspect;
  if (d > 0.12) return 0;
  double fade = y < 0.15 ? y / 0.15 : 1.0;
  return (1 - d / 0.12) * 0.7 * fade;
}

// A petal (a pointed ellipse) turned by angle, seen at a tilt that narrows it as it spins.
double Petal(double x, double y, double angle, double tilt) {
  double u = x - 0.5, v = y - 0.5;
  double c = std::cos(angle), s = std::sin(angle);
  double ru = (u * c - v * s) / 0.42, rv = (u * s + v * c) / (0.26 * tilt + 0.04);
  double e = ru * ru + rv * rv;
  if (e >= 1) return 0;
  // the notch at the petal's tip
  if (ru > 0.75 && std::fabs(rv) < 0.18) return 0;
  return 0.95;
}

bool Write(const std::string& dir, const char* name, int w, int h, const Pixels& px) {
  std::vector<uint8_t> bytes = zor_test::WriteAbm32(w, h, px);
  std::string path = dir + "/" + name + ".abm";
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  return std::fclose(f) == 0 && ok;
}

bool Sheet(const std::string& dir, const char* name, int w, int h, int cells, Rgba colour,
           const std::function<double(int cell, double x, double y)>& shape) {
  Pixels px(static_cast<size_t>(w) * h * cells);
  for (int i = 0; i < cells; ++i)
    DrawCell(&px, w, i * h, w, h, colour, [&](double x, double y) { return shape(i, x, y); });
  return Write(dir, name, w, h * cells, px);
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir = argc > 1 ? argv[1] : "res";
  const Rgba snow{250, 250, 255, 0}, rain{255, 235, 215, 0}, petal{220, 190, 255, 0};
  auto flake = [](int, double x, double y) { return Flake(x, y); };
  auto petals = [](int cell, double x, double y) {
    double t = cell / 16.0 * 2 * M_PI;
    return Petal(x, y, t, std::fabs(std::cos(t)) * 0.8 + 0.2);
  };
  bool ok = Sheet(dir, "SNOW01", 16, 16, 1, snow, flake) && Sheet(dir, "SNOW02", 24, 24, 1, snow, flake) &&
            Sheet(dir, "RAIN01", 16, 64, 1, rain, [](int, double x, double y) { return Streak(x, y, 1.0); }) &&
            Sheet(dir, "RAIN02", 24, 128, 1, rain, [](int, double x, double y) { return Streak(x, y, 1.0); }) &&
            Sheet(dir, "HANA01", 16, 16, 16, petal, petals) && Sheet(dir, "HANA02", 24, 24, 16, petal, petals);
  if (!ok) std::fprintf(stderr, "cannot write the sheets into %s\n", dir.c_str());
  return ok ? 0 : 1;
}
