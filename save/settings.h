#pragma once
// The Settings record: what the player can change, grouped for the settings screen's working
// copies and for the built-in defaults. The live values are the globals of
// base/setting_globals.h, named after the fields (szFontFace lives in g_szFontFace).
#include <cstdint>

#include "base/setting_globals.h"

struct Settings {
  char szFontFace[kSettingFaceSize];
  int32_t nScreenMode;    // 0 window, 1 full screen scaled, 2 full screen centred
  int32_t bBgmOn;
  int32_t bVoiceOn;
  int32_t bSeOn;
  int32_t bSkipEffects;
  int32_t bSkipReadOnly;
  int32_t nBgmAtten;
  int32_t nVoiceAtten;
  int32_t nSeAtten;
  int32_t anVoiceAtten[kSpeakerCount];
  int32_t abVoiceOn[kSpeakerCount];
  int32_t nTextSpeed;
  int32_t nAutoMsPerChar;
  int32_t nAutoBaseSec;
  int32_t nAutoMinSec;
  uint32_t nAutoDeadline;  // travels with the record; not a setting and never stored
  int32_t nWindowOpacity;
  int32_t bAutoCursor;
  int32_t bSoundFades;
  int32_t bVoiceDucking;
  int32_t bVoiceStopOnAdvance;
  int32_t nVoiceFilter;
};

// The built-in defaults (the settings screen's reset copies them back).
extern const Settings g_DefaultSettings;

// The values system.dat keeps beside the record, when there is no file.
constexpr int32_t kDefaultGlyphSource = 1;
constexpr int32_t kDefaultFontHeight = 20;
constexpr int32_t kDefaultAutoMode = 0;
constexpr int32_t kDefaultAutoAtOnce = 0;
constexpr int32_t kDefaultNudePatch = 1;

// Every live global of the record from s.
void SetSettingGlobals(const Settings& s);
// Every live global, the ones beside the record included, as on a first start.
void SetDefaultSettingGlobals();
