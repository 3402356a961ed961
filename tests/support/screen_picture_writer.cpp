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
