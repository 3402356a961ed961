#include "sound/sound_install.h"

#include <new>

#include "app/game_calls.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"
#include "sound/avi_player.h"
#include "sound/sound_links.h"

namespace {

class SoundCalls final : public GameSound {
 public:
  VoiceSpeakers* NewVoiceSpeakers() override { return new (std::nothrow) VoiceSpeakers; }
  void DeleteVoiceSpeakers(VoiceSpeakers* table) override { delete table; }
  void InitChannelLocks() override { ::InitChannelLocks(); }
  void DeleteChannelLocks() override { ::DeleteChannelLocks(); }
  int InitSound(plat::HWND hWnd) override { return ::InitSound(&g_Sound, hWnd); }
  void ShutdownSound() override { ::ShutdownSound(&g_Sound); }
  void StopAvi() override { ::StopAvi(); }
  void OnSoundEnd(plat::WPARAM channel) override { ::OnSoundEnd(static_cast<int>(plat::LOWORD(channel))); }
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
  for (const Entry& e : kEntries) g_apfnCommandHandlers[e.id] = e.handler;
}

}  // namespace

void InstallSoundCalls() {
  g_GameCalls.sound = &g_soundCalls;
  InstallSoundCommands();
  InstallSoundLinks();
}
