#pragma once
// Converts 8- or 16-bit interleaved PCM of one rate and channel count into 16-bit PCM of another
// (libswresample), for a sound whose file does not have its channel's format. Frames the
// converter holds back (its filter delay, or output that did not fit) come out in later calls,
// or at the end of the sound in a call without input.
#include <cstdint>

struct SwrContext;

namespace plat {

class PcmConverter {
 public:
  PcmConverter() = default;
  ~PcmConverter();
  PcmConverter(const PcmConverter&) = delete;
  PcmConverter& operator=(const PcmConverter&) = delete;

  // False when the converter cannot be made (the previous one is gone either way).
  bool Setup(int inRate, int inChannels, int inBits, int outRate, int outChannels);
  void Release();
  bool Active() const { return ctx_ != nullptr; }
  // Converts inFrames frames; writes at most outCapFrames frames to out and returns how many,
  // or -1 on failure. With in null: drains what the converter holds (the end of the sound).
  int Convert(const void* in, int inFrames, void* out, int outCapFrames);

 private:
  ::SwrContext* ctx_ = nullptr;
  int inBytesPerFrame_ = 0;
};

}  // namespace plat
