#include <gtest/gtest.h>

#include <vector>

#include "platform/compose.h"

namespace {

using plat::ScaleLinear;

// Blue channel only; the result is opaque whatever the source's alpha.
std::vector<uint32_t> Scale(const std::vector<uint32_t>& src, int w, int h, int dw, int dh) {
  std::vector<uint32_t> out(static_cast<size_t>(dw) * dh, 0);
  ScaleLinear(src.data(), w, h, w, out.data(), dw, dh, dw);
  return out;
}

TEST(ScaleLinear, PixelCentresAlignedEdgesClampedAndRounded) {
  // Up 2 -> 4: the centres fall at 0 (clamped), 0.25, 0.75 and 1 (clamped) of the source.
  EXPECT_EQ(Scale({0x00000000, 0x120000C8}, 2, 1, 4, 1),
            (std::vector<uint32_t>{0xFF000000, 0xFF000032, 0xFF000096, 0xFF0000C8}));
  // Down 4 -> 2: halfway between source pixels 0 and 1, and 2 and 3.
  EXPECT_EQ(Scale({0, 100, 200, 40}, 4, 1, 2, 1), (std::vector<uint32_t>{0xFF000000 | 50, 0xFF000000 | 120}));
  // The same along the rows.
  EXPECT_EQ(Scale({0, 200}, 1, 2, 1, 4), (std::vector<uint32_t>{0xFF000000, 0xFF000032, 0xFF000096, 0xFF0000C8}));
  // Both ways at once: (0.25, 0.25) between 0, 200 / 100, 40 is 58.75 -> 59.
  EXPECT_EQ(Scale({0, 200, 100, 40}, 2, 2, 4, 4)[1 * 4 + 1], 0xFF000000u | 59);
  // The same size copies (alpha made opaque); channels do not bleed into each other.
  std::vector<uint32_t> same = {0x00FF0000, 0x7F00FF00, 0x800000FF, 0x01020304};
  std::vector<uint32_t> want = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF020304};
  EXPECT_EQ(Scale(same, 2, 2, 2, 2), want);
}

}  // namespace
