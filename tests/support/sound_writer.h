#pragma once
// Writes sound files for tests, fuzz seeds and the sample game: Ogg Vorbis (libvorbisenc) and
// RIFF/WAVE, including the unusual and damaged shapes the readers must survive.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zor_test {

// Interleaved 16-bit samples: a sine of `hz` at amplitude `amp` on every channel.
std::vector<int16_t> Tone(int frames, int rate, int channels, double hz, int amp = 12000);
// Interleaved 16-bit samples whose values count up frame by frame (channel c adds c * 1000), so
// that every frame of a file can be told from every other.
std::vector<int16_t> Ramp(int frames, int channels, int first = 1);

// Interleaved 16-bit white noise at amplitude `amp` (the same for a seed), which packs into many
// Ogg pages.
std::vector<int16_t> Noise(int frames, int channels, uint32_t seed = 1, int amp = 8000);

// An Ogg Vorbis file of the samples (variable bit rate at the quality given, -0.1 .. 1).
std::vector<uint8_t> WriteOgg(const std::vector<int16_t>& samples, int rate, int channels, float quality = 0.4f);

struct WavSpec {
  uint16_t tag = 1;
  uint16_t channels = 2;
  uint32_t rate = 22050;
  uint16_t bits = 16;
  std::vector<uint8_t> extra;    // for a tag other than 1: written behind cbSize
  int fmtBytes = -1;             // bytes of the "fmt " chunk written (and declared); -1: all
  std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;  // before the data chunk
  bool data = true;              // false: no data chunk at all
  int64_t dataDeclared = -1;     // the data chunk's declared size; -1: the bytes given
};
std::vector<uint8_t> WriteWav(const WavSpec& spec, const std::vector<uint8_t>& data);
// Samples as the bytes of a 16-bit data chunk.
std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples);

bool WriteHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes);

}  // namespace zor_test
