#pragma once
// Writes small AVI files without any encoder, for tests and fuzz seeds: a RIFF AVI with one video
// stream of uncompressed 24-bit frames (rows bottom-up, padded to 4 bytes), optionally a 16-bit
// PCM sound stream with one chunk per frame, and the index "idx1" unless left out.
#include <cstdint>
#include <vector>

namespace zor_test {

struct RawAviSpec {
  int width = 16, height = 8;
  int frames = 3;
  int fps = 10;
  int soundRate = 0;  // 0: no sound stream; else mono 16-bit PCM at this rate
  bool index = true;
};
// Frame k is one grey of level 40 + 20 * k; the sound is silence.
std::vector<uint8_t> WriteRawAvi(const RawAviSpec& spec);

}  // namespace zor_test
