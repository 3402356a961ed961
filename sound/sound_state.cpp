#include "sound/sound_state.h"

BgmState g_BgmState = {};
EnvState g_EnvState = {};
SeState g_SeState = {};
std::atomic<CArc*> g_pCvArcOpen{nullptr};

// The defaults of a first start; the settings file replaces them.
int g_nBgmAtten = 60;
int g_nVoiceAtten = 0;
int g_nSeAtten = 50;
int g_anVoiceAtten[128] = {20, 20, 24, 24, 24, 24, 24, 22, 22, 24, 24, 24, 24, 24, 24, 24,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
                           22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22};
int g_nSpeaker = 127;
int g_nSeFileAtten = 50;

int g_aFadeActive[19] = {};
uint32_t g_aFadeStart[19] = {};
uint32_t g_aFadeLength[19] = {};
int g_aFadeDelta[19] = {};
