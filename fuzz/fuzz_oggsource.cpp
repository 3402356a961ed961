// The Ogg source through the refill of a channel, over arbitrary files: opening, decoding one
// half after the other (looping or not, converted or not), seeking back and closing must stay
// within the buffers and end in results, never in a crash or a hang.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "fuzz/manual_sound_channels.h"
#include "sound/sound_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SoundManager* sm = ManualSoundChannels();
  static const std::string path = "/tmp/zor_fuzz_ogg_" + std::to_string(getpid()) + ".ogg";
  if (FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(data + 1, 1, size - 1, f);
    std::fclose(f);
  }
  const int ch = data[0] & 1;
  g_BgmState.mode = (data[0] & 2) ? 2 : 1;
  g_EnvState.mode = g_BgmState.mode;
  SoundChannel& c = sm->channels[ch];
  c.m_nLoopStart = (data[0] & 4) ? 0 : kNoLoop;
  c.m_nLoopEnd = (data[0] & 8) ? 3000 : kNoLoop;
  if (PlayChannelFile(path.c_str(), sm, ch)) {
    for (int i = 0; i < 12; ++i) FillChannelHalf(sm, ch, i & 1);
    c.m_pBuffer->Stop();  // no thread here to acknowledge a stop
    StopChannel(sm, ch);
  }
  c.m_bFinished.store(0);
  plat::MSG m;
  while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
  plat::headless::ClearBoxes();
  unlink(path.c_str());
  return 0;
}
