/*
 * Assembles the file front to back in one growing vector and checks neither the number of spans
 * nor their order, so malformed files can be made with the same call.
 */
#include "tests/support/cog_writer.h"

namespace zor_test {
namespace {

void PutWord(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

}  // namespace

std::vector<uint8_t> WriteCog(const std::vector<CogSpan>& spans, bool endMark, const std::vector<uint32_t>& trailing) {
  std::vector<uint8_t> out(20, kCogHeaderFill);
  for (const CogSpan& s : spans) {
    PutWord(&out, s.start);
    PutWord(&out, s.end);
  }
  if (endMark) {
    PutWord(&out, 0xFFFFFFFFu);
    PutWord(&out, 0xFFFFFFFFu);
  }
  for (uint32_t w : trailing) PutWord(&out, w);
  return out;
}

std::vector<CogSpan> SixteenCogSpans() {
  std::vector<CogSpan> spans;
  // Gives 0 to 50, 100 to 150 and so on, up to 1500 to 1550.
  for (uint32_t k = 0; k < 16; ++k) spans.push_back({k * 100, k * 100 + 50});
  return spans;
}

}  // namespace zor_test
