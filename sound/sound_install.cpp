#include "sound/sound_install.h"

#include <new>

#include "app/game_calls.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"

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
};

SoundCalls g_soundCalls;

}  // namespace

void InstallSoundCalls() { g_GameCalls.sound = &g_soundCalls; }
