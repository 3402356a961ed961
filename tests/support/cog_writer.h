#pragma once
// Writes lip-sync files (.cog) for tests, fuzz seeds and the sample game, from the file layout
// alone: a 20-byte header that nothing reads, up to sixteen spans of two little-endian words
// (start, end: milliseconds from the start of lip sync), and an end mark of two words of -1.
#include <cstdint>
#include <vector>

namespace zor_test {

struct CogSpan {
  uint32_t start, end;
};

constexpr uint8_t kCogHeaderFill = 0xCC;  // the header's bytes, so that a read of it shows

// The header, the spans (as many as given, sixteen or more included), the end mark when asked,
// then the trailing words as given (a pair past the sixteenth, half a span cut off by the end).
std::vector<uint8_t> WriteCog(const std::vector<CogSpan>& spans, bool endMark = true,
                              const std::vector<uint32_t>& trailing = {});

// Sixteen spans of 50 ms, one every 100 ms from 0, without an end mark (a file may be full).
std::vector<CogSpan> SixteenCogSpans();

}  // namespace zor_test
