#include "sound/sound_install.h"

#include <new>

#include "app/game_calls.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"
#include "sound/sound_state.h"

namespace {

class SoundCalls final : public GameSound {
 public:
  VoiceSpeakers* NewVoiceSpeakers() override { return new (std::nothrow) VoiceSpeakers; }
  void DeleteVoiceSpeakers(VoiceSpeakers* table) override { delete table; }
  void InitChannelLocks() override { ::InitChannelLocks(); }
  void DeleteChannelLocks() override { ::DeleteChannelLocks(); }
  int InitSound(plat::HWND hWnd) override { return ::InitSound(&g_Sound, hWnd); }
  void ShutdownSound() override { ::ShutdownSound(&g_Sound); }
  // The movie calls arrive with the movie player.
  void StopAvi() override { StandInGameCalls().sound->StopAvi(); }
  void OnSoundEnd(plat::WPARAM channel) override { ::OnSoundEnd(static_cast<int>(plat::LOWORD(channel))); }
  // The game screens' system voices on effect slot 0 and its stop.
  int PlaySoundByKind(int mode, char* name, const char* kind, int slot) override {
    return ::PlaySoundByKind(mode, name, kind, slot);
  }
  int IsChannelLoaded(int channel) override {
    return channel >= 0 && channel < kSoundChannels && g_Sound.channels[channel].m_szFile[0] != 0;
  }
  void StopChannel(int channel) override { ::StopChannel(&g_Sound, channel); }
  int SeStateMode() override { return static_cast<int>(g_SeState.mode); }
};

SoundCalls g_soundCalls;

}  // namespace

void InstallSoundCalls() { g_GameCalls.sound = &g_soundCalls; }
