#include "tests/support/config_picture_writer.h"

namespace zor_test {

namespace {
constexpr int kPartsW = 464, kPartsH = 560;

struct Cell {
  int x, y, w, h;
};
// The image cells of the parts picture, each a row of normal, hover and pressed images.
constexpr Cell kRows[] = {
    {0, 0, 232, 64},    {232, 0, 232, 64},   {0, 192, 48, 48},   {192, 192, 16, 40},
    {0, 240, 48, 48},   {0, 288, 40, 40},    {0, 328, 40, 40},
};

void Fill(Pixels* px, int pw, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) (*px)[static_cast<size_t>(j) * pw + i] = c;
}
Rgba Darker(Rgba c) { return {static_cast<uint8_t>(c.r / 2), static_cast<uint8_t>(c.g / 2), static_cast<uint8_t>(c.b / 2), c.a}; }
// A cell with a dark frame, so the pictures show each item's edges.
void Framed(Pixels* px, int pw, int x, int y, int w, int h, Rgba c) {
  Fill(px, pw, x, y, w, h, Darker(c));
  if (w > 4 && h > 4) Fill(px, pw, x + 2, y + 2, w - 4, h - 4, c);
}
}  // namespace

Pixels ConfigBackPixels(int page) {
  Pixels px(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      px[static_cast<size_t>(y) * 1280 + x] = {static_cast<uint8_t>(20 + page * 40), static_cast<uint8_t>(30 + y / 12),
                                               static_cast<uint8_t>(60 + x / 16), 0};
  // The current page's tab as selected, and a groove under each slider's travel.
  Fill(&px, 1280, page == 0 ? 32 : 1016, 27, 232, 64, {250, 250, 250, 0});
  const int tracks0[][2] = {{174, 442}, {787, 539}};
  const int tracks1[][2] = {{196, 154}, {196, 249}, {196, 343}, {883, 154}, {883, 249}, {883, 343}};
  auto groove = [&](int x, int y) { Fill(&px, 1280, x, y + 17, 322, 6, {10, 10, 10, 0}); };
  if (page == 0)
    for (auto& t : tracks0) groove(t[0], t[1]);
  else
    for (auto& t : tracks1) groove(t[0], t[1]);
  return px;
}

Pixels ConfigPartsPixels() {
  Pixels px(static_cast<size_t>(kPartsW) * kPartsH, Rgba{0, 0, 0, 0});
  const Rgba states[3] = {kConfigNormal, kConfigHover, kConfigPressed};
  for (const Cell& c : kRows) {
    const bool tab = c.h == 64;
    for (int s = 0; s < 3; ++s) {
      const int x = tab ? c.x : c.x + s * c.w, y = tab ? c.y + s * c.h : c.y;
      Framed(&px, kPartsW, x, y, c.w, c.h, states[s]);
    }
  }
  // The buttons: return in columns 0..127, reset in 128..375, one 64-row band per state.
  for (int s = 0; s < 3; ++s) {
    Framed(&px, kPartsW, 0, 368 + 64 * s, 128, 64, states[s]);
    Framed(&px, kPartsW, 128, 368 + 64 * s, 248, 64, states[s]);
  }
  return px;
}

std::vector<uint8_t> WriteConfigBack(int page) { return WriteBmp24(1280, 720, ConfigBackPixels(page)); }
std::vector<uint8_t> WriteConfigParts() { return WriteAbm32(kPartsW, kPartsH, ConfigPartsPixels()); }
std::vector<uint8_t> WriteConfigWindow() { return WriteAbm32(1280, 288, Pixels(1280 * 288, kConfigWindow)); }

}  // namespace zor_test
