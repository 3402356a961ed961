// The sound device's output on SDL: one 44,100 Hz 16-bit stereo stream, mixed in the audio
// callback. Without an audio device (no driver, or the driver cannot open) there is no output
// and the program runs silent.
#include <SDL.h>

#include <cstring>

#include "platform/dsound_impl.h"

namespace plat::dsnd {

namespace {

// The dummy driver calls back too often below 1024 frames.
constexpr int kCallbackFrames = 1024;

class SdlOutput final : public Output {
 public:
  explicit SdlOutput(SDL_AudioDeviceID id) : id_(id) {}
  ~SdlOutput() override {
    SDL_CloseAudioDevice(id_);  // waits for a running callback
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

 private:
  SDL_AudioDeviceID id_;
};

void Callback(void* userdata, Uint8* stream, int len) {
  auto* device = static_cast<Device*>(userdata);
  std::memset(stream, 0, static_cast<size_t>(len));
  auto* out = reinterpret_cast<int16_t*>(stream);
  int frames = len / 4;
  while (frames > 0) {
    int n = frames < kMixMaxFrames ? frames : kMixMaxFrames;
    device->Mix(out, n);
    out += 2 * n;
    frames -= n;
  }
}

}  // namespace

std::unique_ptr<Output> OpenSdlOutput(Device* device) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;
  SDL_AudioSpec want{};
  want.freq = kMixRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kCallbackFrames;
  want.callback = Callback;
  want.userdata = device;
  SDL_AudioSpec have{};
  SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(id, 0);
  return std::make_unique<SdlOutput>(id);
}

}  // namespace plat::dsnd
