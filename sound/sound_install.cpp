/*
 * Connects the sound code to the rest of the program through tables of calls, so that callers need
 * not name the sound functions. One stateless object forwards the game's requests to the free
 * functions, supplying g_Sound where they need it. Installing also enters the script command
 * handlers by number and then adds the scene and interpreter links. No device is opened until the
 * game calls InitSound through the object.
 */
#include "sound/sound_install.h"

#include <algorithm>
#include <new>

#include "app/game_calls.h"
#include "base/setting_globals.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"
#include "sound/avi_player.h"
#include "sound/sound_links.h"
#include "sound/sound_state.h"

namespace {

// The leading :: matters: without it, a method such as InitChannelLocks would call itself without
// end.
class SoundCalls final : public GameSound {
 public:
  // Gives null when memory runs out. The caller owns the table and hands it back to
  // DeleteVoiceSpeakers, which accepts null.
  VoiceSpeakers* NewVoiceSpeakers() override { return new (std::nothrow) VoiceSpeakers; }
  void DeleteVoiceSpeakers(VoiceSpeakers* table) override { delete table; }
  void InitChannelLocks() override { ::InitChannelLocks(); }
  void DeleteChannelLocks() override { ::DeleteChannelLocks(); }
  int InitSound(plat::HWND hWnd) override { return ::InitSound(&g_Sound, hWnd); }
  void ShutdownSound() override { ::ShutdownSound(&g_Sound); }
  void StopAvi() override { ::StopAvi(); }
  // The channel number is the low 16 bits of the message parameter.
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
  // The galleries: the voice's end marked before its stop; the music faded with the picture by a
  // level over the player's attenuation (a failure is not reported), then forgotten.
  void MarkVoiceFinished() override { g_Sound.channels[2].m_bFinished = 1; }
  // Level 0 gives the player's own attenuation and 255 gives 100. With an attenuation of 20, level
  // 128 gives 20 + 80 * 128 / 255 = 60.
  void SetBgmFadeLevel(int level) override {
    if (!g_Sound.channels[SND_BGM].m_pBuffer) return;
    ApplyChannelAtten(std::min(100, g_nBgmAtten + (100 - g_nBgmAtten) * level / 255), SND_BGM, &g_Sound);
  }
  // Clears the record without stopping the channel. Cmd_bgmon then no longer takes the same name
  // for music already playing.
  void ForgetBgm() override {
    g_BgmState.mode = 0;
    g_BgmState.name[0] = 0;
  }
};

SoundCalls g_soundCalls;

void InstallSoundCommands() {
  struct Entry {
    int id;
    ScrCommandHandler handler;
  };
  static const Entry kEntries[] = {
      {171, Cmd_cv},     {176, Cmd_bgmon}, {177, Cmd_bgmoff}, {178, Cmd_envon},
      {179, Cmd_envoff}, {180, Cmd_seon},  {181, Cmd_seoff},  {182, Cmd_cvon},
      {183, Cmd_cvoff},  {184, Cmd_avi},   {185, Cmd_movie},
  };
  // The index is not checked, so every id above must lie within the handler table.
  for (const Entry& e : kEntries) g_apfnCommandHandlers[e.id] = e.handler;
}

}  // namespace

void InstallSoundCalls() {
  g_GameCalls.sound = &g_soundCalls;
  InstallSoundCommands();
  InstallSoundLinks();
}
