/*
 * Plays, queries and stops the screens' sounds through the game's sound object, and keeps the
 * script's wait state in step when an effect is cut short.
 */
#include "screens/screen_sound.h"

#include <cstring>

#include "app/game_calls.h"
#include "script/scene_calls.h"
#include "sound/SoundChannel.h"

namespace {
constexpr uint32_t kPendBacklog = 0x80000000u;
constexpr int kSeWaitsForEnd = 3;
}  // namespace

void StopSeSlot0() {
  GameSound* sound = g_GameCalls.sound;
  // Tested before the stop, while the slot still shows the sound that the script may be waiting
  // for.
  if (sound->SeStateMode() == kSeWaitsForEnd && sound->IsChannelLoaded(kSeSlot0Channel)) {
    ScrSceneCalls* scene = ScrGetCalls().scene;
    if (scene->PendState() != kPendBacklog) scene->SetPendState(PND_NONE);
  }
  sound->StopChannel(kSeSlot0Channel);
}

void PlaySystemVoice(const char* name) {
  // The request may cut the name in place.
  char copy[64] = {};
  // Copies at most 63 bytes; the zeroed last byte ends a longer name.
  std::strncpy(copy, name, sizeof copy - 1);
  g_GameCalls.sound->PlaySoundByKind(0, copy, "se", 0);
}

int IsSePlaying() { return g_GameCalls.sound->IsChannelLoaded(kSeSlot0Channel) ? 1 : 0; }

void StopVoiceChannel() {
  GameSound* sound = g_GameCalls.sound;
  if (sound->IsChannelLoaded(SND_VOICE)) g_Sound.channels[SND_VOICE].m_bFinished = 1;
  sound->StopChannel(SND_VOICE);
}
