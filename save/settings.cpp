/*
 * Builds the default record at compile time and copies a record into the live globals, field by
 * field. A reset to the defaults goes through the same copy and then sets the globals that have no
 * field in the record. A new field needs a line in both MakeDefaults and SetSettingGlobals, or it
 * stays zero here and never reaches its global.
 */
#include "save/settings.h"

#include <cstring>

#include "app/display_mode.h"

namespace {

constexpr Settings MakeDefaults() {
  Settings s{};
  const char face[] = "ＭＳ ゴシック";
  // sizeof counts the NUL too; the rest of the array is already zero from s{}.
  for (size_t i = 0; i < sizeof face; ++i) s.szFontFace[i] = face[i];
  s.nScreenMode = 0;
  s.bBgmOn = 1;
  s.bVoiceOn = 1;
  s.bSeOn = 1;
  s.bSkipEffects = 0;
  s.bSkipReadOnly = 1;
  s.nBgmAtten = 60;
  s.nVoiceAtten = 0;
  s.nSeAtten = 50;
  // 22 for every speaker, then the speakers of the first and third per-speaker sliders.
  for (int i = 0; i < kSpeakerCount; ++i) {
    s.anVoiceAtten[i] = 22;
    s.abVoiceOn[i] = 1;
  }
  // These loops overwrite the 22 set above: speakers 0 and 1 get 20, 2 to 6 and 9 to 15 get 24,
  // while 7, 8 and those from 16 on keep 22.
  s.anVoiceAtten[0] = s.anVoiceAtten[1] = 20;
  for (int i = 2; i <= 6; ++i) s.anVoiceAtten[i] = 24;
  for (int i = 9; i <= 15; ++i) s.anVoiceAtten[i] = 24;
  s.nTextSpeed = 3;
  s.nAutoMsPerChar = 50;
  s.nAutoBaseSec = 1;
  s.nAutoMinSec = 0;
  s.nAutoDeadline = 0;
  s.nWindowOpacity = 70;
  s.bAutoCursor = 0;
  s.bSoundFades = 1;
  s.bVoiceDucking = 0;
  s.bVoiceStopOnAdvance = 0;
  s.nVoiceFilter = 3;
  return s;
}

}  // namespace

constexpr Settings g_DefaultSettings = MakeDefaults();

void SetSettingGlobals(const Settings& s) {
  std::memcpy(g_szFontFace, s.szFontFace, sizeof g_szFontFace);
  // A record whose face fills the array would leave the global without an end.
  g_szFontFace[sizeof g_szFontFace - 1] = '\0';
  g_nScreenMode = s.nScreenMode;
  g_bBgmOn = s.bBgmOn;
  g_bVoiceOn = s.bVoiceOn;
  g_bSeOn = s.bSeOn;
  g_bSkipEffects = s.bSkipEffects;
  g_bSkipReadOnly = s.bSkipReadOnly;
  g_nBgmAtten = s.nBgmAtten;
  g_nVoiceAtten = s.nVoiceAtten;
  g_nSeAtten = s.nSeAtten;
  std::memcpy(g_anVoiceAtten, s.anVoiceAtten, sizeof g_anVoiceAtten);
  std::memcpy(g_abVoiceOn, s.abVoiceOn, sizeof g_abVoiceOn);
  g_nTextSpeed = s.nTextSpeed;
  g_nAutoMsPerChar = s.nAutoMsPerChar;
  g_nAutoBaseSec = s.nAutoBaseSec;
  g_nAutoMinSec = s.nAutoMinSec;
  g_nAutoDeadline = s.nAutoDeadline;
  g_nWindowOpacity = s.nWindowOpacity;
  g_bAutoCursor = s.bAutoCursor;
  g_bSoundFades = s.bSoundFades;
  g_bVoiceDucking = s.bVoiceDucking;
  g_bVoiceStopOnAdvance = s.bVoiceStopOnAdvance;
  g_nVoiceFilter = s.nVoiceFilter;
}

void SetDefaultSettingGlobals() {
  SetSettingGlobals(g_DefaultSettings);
  g_nGlyphSource = kDefaultGlyphSource;
  g_nFontHeight = kDefaultFontHeight;
  // The width has no default of its own; it follows the height, which must be set first.
  g_nFontWidth = g_nFontHeight;
  g_bAutoMode = kDefaultAutoMode;
  g_bAutoAtOnce = kDefaultAutoAtOnce;
  g_bNudePatch = kDefaultNudePatch;
}
