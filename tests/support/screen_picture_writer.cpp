#include "tests/support/screen_picture_writer.h"

#include <filesystem>
#include <fstream>

namespace zor_test {

Pixels YesNoPartsPixels(const YesNoColours& c) {
  constexpr int kW = 1016, kH = 552;
  Pixels px(static_cast<size_t>(kW) * kH);
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      Rgba p{};  // transparent beside the buttons
      if (y < 408) {
        p = c.box;
      } else {
        int state = (y - 408) / 48;
        if (x < 104) p = c.yes[state];
        else if (x < 184) p = c.no[state];
      }
      px[static_cast<size_t>(y) * kW + x] = p;
    }
  }
  return px;
}

std::vector<uint8_t> WriteYesNoPicture(const YesNoColours& colours) {
  return WriteAbm32(1016, 552, YesNoPartsPixels(colours));
}

namespace {
void FillRect(Pixels* px, int pw, int x, int y, int w, int h, Rgba c) {
  for (int j = y; j < y + h; ++j)
    for (int i = x; i < x + w; ++i) (*px)[static_cast<size_t>(j) * pw + i] = c;
}
Rgba Halved(Rgba c) { return {static_cast<uint8_t>(c.b / 2), static_cast<uint8_t>(c.g / 2), static_cast<uint8_t>(c.r / 2), c.a}; }
void FramedRect(Pixels* px, int pw, int x, int y, int w, int h, Rgba c) {
  FillRect(px, pw, x, y, w, h, Halved(c));
  FillRect(px, pw, x + 2, y + 2, w - 4, h - 4, c);
}
}  // namespace

Pixels SaveBackPixels(int direction, const SaveColours& c) {
  const Rgba base = c.back[direction ? 1 : 0];
  Pixels px(1280 * 720);
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x)
      px[static_cast<size_t>(y) * 1280 + x] = {static_cast<uint8_t>(base.b + y / 16), base.g,
                                               static_cast<uint8_t>(base.r + x / 32), 0};
  // The thumbnail's place, framed, so that an empty slot shows it.
  FillRect(&px, 1280, 39, 153, 568, 323, {200, 200, 200, 0});
  FillRect(&px, 1280, 43, 157, 560, 315, c.thumbPlace);
  return px;
}

Pixels SavePartsPixels(const SaveColours& c) {
  constexpr int kW = 680, kH = 312;
  Pixels px(static_cast<size_t>(kW) * kH);  // transparent
  for (int s = 0; s < 3; ++s) {
    FramedRect(&px, kW, 0, 56 * s, 560, 56, c.slot[s]);
    for (int k = 0; k < 10; ++k) {
      FramedRect(&px, kW, 48 * k, 168 + 48 * s, 48, 48, c.button[s]);
      for (int d = 0; d <= k; ++d)  // the page number as dots, two rows of five
        FillRect(&px, kW, 48 * k + 8 + 7 * (d % 5), 168 + 48 * s + 16 + 9 * (d / 5), 4, 4, {250, 250, 250, 255});
    }
    FramedRect(&px, kW, 480, 168 + 48 * s, 128, 48, c.button[s]);
  }
  FramedRect(&px, kW, 608, 168, 72, 32, c.mark);
  return px;
}

std::vector<uint8_t> WriteSaveBack(int direction, const SaveColours& colours) {
  return WriteBmp24(1280, 720, SaveBackPixels(direction, colours));
}

std::vector<uint8_t> WriteSaveParts(const SaveColours& colours) { return WriteAbm32(680, 312, SavePartsPixels(colours)); }

std::vector<uint8_t> WriteLogoBmp(Rgba colour) {
  colour.a = 0;
  return WriteBmp24(1280, 720, Pixels(1280 * 720, colour));
}

bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

}  // namespace zor_test
