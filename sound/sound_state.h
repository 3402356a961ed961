#pragma once
// What the channels read of the request layer and of the settings: the per-kind records that
// game saves keep, the voice archive while a voice plays, and the player's attenuations.
#include <atomic>
#include <cstdint>

#include "base/setting_globals.h"

class CArc;

struct BgmState {
  uint32_t mode;  // 0 none, 1 play once, 2 loop
  uint32_t hold;
  char name[32];
};
struct EnvState {
  uint32_t mode;  // 0 none, 1 once, 2 loop
  char name[32];
};
struct SeState {
  uint32_t mode;  // 1 once, 2 loop, 3 once while the script waits for its end (slot 0)
  char name[32];
};
extern BgmState g_BgmState;
extern EnvState g_EnvState;
extern SeState g_SeState;

// The voice archive while it is open for voices; the voice channel's thread closes it and clears
// this after each stop of the voice.
extern std::atomic<CArc*> g_pCvArcOpen;

// The speaker of the voice being started, and the attenuation effect slot 0 starts with (the
// player's attenuations are the live settings of base/setting_globals.h).
extern int g_nSpeaker;
extern int g_nSeFileAtten;

// The request layer's operations the channels call.
int PlaySoundByKind(int onceOrMode, char* name, const char* kind, int slot);
void SetSeFileVolume(const char* file);
// The mouths of the shown speakers rest (after a voice played out or was stopped).
void ResetMouthAnims();

// Fade-outs, one record per channel: running, clock value at the start (ms), length (ms), and
// the attenuation added over the fade. Starting a file on a channel ends its fade.
extern int g_aFadeActive[19];
extern uint32_t g_aFadeStart[19];
extern uint32_t g_aFadeLength[19];
extern int g_aFadeDelta[19];
