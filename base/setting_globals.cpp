#include "base/setting_globals.h"

#include <initializer_list>

namespace {

struct SpeakerTable {
  int32_t v[kSpeakerCount];
};

// The first speakers' own values, then one value for every other speaker.
constexpr SpeakerTable SpeakerDefaults(std::initializer_list<int32_t> first, int32_t rest) {
  SpeakerTable t{};
  int i = 0;
  for (int32_t x : first) t.v[i++] = x;
  for (; i < kSpeakerCount; ++i) t.v[i] = rest;
  return t;
}

constinit SpeakerTable s_voiceAtten = SpeakerDefaults({20, 20, 24, 24, 24, 24, 24, 22, 22, 24, 24, 24, 24, 24, 24, 24}, 22);
constinit SpeakerTable s_voiceOn = SpeakerDefaults({}, 1);

}  // namespace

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
constinit int32_t (&g_anVoiceAtten)[kSpeakerCount] = s_voiceAtten.v;
constinit int32_t (&g_abVoiceOn)[kSpeakerCount] = s_voiceOn.v;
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
