#include "base/setting_globals.h"

// The built-in defaults, so that code run before the settings are loaded (tests of the lower
// subsystems among it) sees the game as a first start would.
char g_szFontFace[kSettingFaceSize] = "ＭＳ ゴシック";
int32_t g_bBgmOn = 1;
int32_t g_bVoiceOn = 1;
int32_t g_bSeOn = 1;
int32_t g_bSkipEffects = 0;
int32_t g_bSkipReadOnly = 1;
int32_t g_nBgmAtten = 60;
int32_t g_nVoiceAtten = 0;
int32_t g_nSeAtten = 50;
int32_t g_anVoiceAtten[kSpeakerCount] = {
    20, 20, 24, 24, 24, 24, 24, 22, 22, 24, 24, 24, 24, 24, 24, 24,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
    22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22, 22,
};
int32_t g_abVoiceOn[kSpeakerCount] = {
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};
int32_t g_nTextSpeed = 3;
int32_t g_nAutoMsPerChar = 50;
int32_t g_nAutoBaseSec = 1;
int32_t g_nAutoMinSec = 0;
uint32_t g_nAutoDeadline = 0;
int32_t g_nWindowOpacity = 70;
int32_t g_bAutoCursor = 0;
int32_t g_bSoundFades = 1;
int32_t g_bVoiceDucking = 0;
int32_t g_bVoiceStopOnAdvance = 0;
int32_t g_nVoiceFilter = 3;

int32_t g_nGlyphSource = 1;
int32_t g_nFontHeight = 20;
int32_t g_nFontWidth = 20;
int32_t g_bAutoMode = 0;
int32_t g_bAutoAtOnce = 0;
int32_t g_bNudePatch = 1;
