/*
 * Holds the sound state that the request layer and the channels share, with its start values.
 */
#include "sound/sound_state.h"

BgmState g_BgmState = {};
EnvState g_EnvState = {};
SeState g_SeState = {};
std::atomic<CArc*> g_pCvArcOpen{nullptr};

int g_nSpeaker = 127;
int g_nSeFileAtten = 50;

int g_aFadeActive[19] = {};
uint32_t g_aFadeStart[19] = {};
uint32_t g_aFadeLength[19] = {};
int g_aFadeDelta[19] = {};
