// The WAV reader over arbitrary files: the format, the chunk walk, the data reads and the
// conversion to a channel's format must stay within the data and end in results.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "sound/SoundChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/zor_fuzz_wav_" + std::to_string(getpid()) + ".wav";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  static plat::WAVEFORMATEX format{plat::WAVE_FORMAT_PCM, 2, 22050, 88200, 4, 16, 0};
  static auto c = [] {
    auto p = std::make_unique<SoundChannel>();
    p->m_pFormat = &format;
    return p;
  }();
  static uint8_t half[88200];
  if (OpenWav(path.c_str(), nullptr, &c->m_Wav) == kWavOk) {
    if (SeekWavData(&c->m_Wav) == kWavOk && PrepareWavConversion(&c->m_Wav, c.get())) {
      int got = 0;
      for (int i = 0; i < 4; ++i) {
        ReadWavPcm(&c->m_Wav, c.get(), half, 0, sizeof half, &got);
        if (got < static_cast<int>(sizeof half)) SeekWavData(&c->m_Wav);
      }
    }
    CloseWav(&c->m_Wav);
    c->m_Conv.Release();
  }
  unlink(path.c_str());
  return 0;
}
