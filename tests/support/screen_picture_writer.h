#pragma once
// The screens' picture files for tests and the sample game: the yes/no box's parts picture
// (1016 x 552: the box in the top 408 rows, then one 48-row band per button state, YES in
// columns 0..103 and NO in 104..183) and the full-screen logo bitmaps.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/picture_writer.h"

namespace zor_test {

struct YesNoColours {
  Rgba box{200, 100, 50, 255};
  // normal, hover, pressed
  Rgba yes[3] = {{10, 20, 30, 255}, {40, 50, 60, 255}, {70, 80, 90, 255}};
  Rgba no[3] = {{15, 25, 35, 255}, {45, 55, 65, 255}, {75, 85, 95, 255}};
};

Pixels YesNoPartsPixels(const YesNoColours& colours = {});
// The parts picture as a kind-32 .abm file.
std::vector<uint8_t> WriteYesNoPicture(const YesNoColours& colours = {});
// A 1280 x 720 24-bit bitmap of one colour.
std::vector<uint8_t> WriteLogoBmp(Rgba colour);
// Writes bytes to a host path (folders made); false when it cannot.
bool WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace zor_test
