#pragma once
// The settings screen's picture files for tests and for looking at: the two page backgrounds
// (1280 x 720 bitmaps with the slider tracks and item places marked), the parts picture
// (464 x 560: every image of the item table in its normal, hover and pressed colour) and the
// message-window picture (1280 x 288).
#include <cstdint>
#include <vector>

#include "tests/support/picture_writer.h"

namespace zor_test {

// The parts picture's colours by image state (the red byte tells them apart).
constexpr Rgba kConfigNormal{60, 70, 90, 255};
constexpr Rgba kConfigHover{130, 150, 210, 255};
constexpr Rgba kConfigPressed{240, 170, 40, 255};
constexpr Rgba kConfigWindow{160, 40, 20, 255};

Pixels ConfigBackPixels(int page);
Pixels ConfigPartsPixels();
std::vector<uint8_t> WriteConfigBack(int page);   // "cfm_bk0.bmp", "cfm_bk1.bmp"
std::vector<uint8_t> WriteConfigParts();          // "cfm_cp.abm"
std::vector<uint8_t> WriteConfigWindow();         // "msgwnd1.abm"

}  // namespace zor_test
