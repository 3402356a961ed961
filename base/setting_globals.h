#pragma once
// The live settings: process-wide values read directly by what they steer (display, sound,
// voices, text, auto mode, window opacity, cursor glide). The program sets them from
// save\system.dat before anything reads them and writes them back at shutdown; until then they
// hold the built-in defaults. The display mode g_nScreenMode lives with the display modes
// (app/display_mode.h).
#include <cstdint>

constexpr int kSettingFaceSize = 32;  // bytes of the font face, its NUL included
constexpr int kSpeakerCount = 128;    // per-speaker entries, indexed by speaker number

extern char g_szFontFace[kSettingFaceSize];  // message-text font face
extern int32_t g_bBgmOn;                     // music on
extern int32_t g_bVoiceOn;                   // voices on
extern int32_t g_bSeOn;                      // sound effects and ambient sound on
extern int32_t g_bSkipEffects;               // screen fades and transitions skipped
extern int32_t g_bSkipReadOnly;              // skipping stops at text not read before
extern int32_t g_nBgmAtten;                  // 0 (loudest) .. 100 (silent); also the movie volume
extern int32_t g_nVoiceAtten;
extern int32_t g_nSeAtten;
extern int32_t (&g_anVoiceAtten)[kSpeakerCount];  // per-speaker voice attenuation 0..100
extern int32_t (&g_abVoiceOn)[kSpeakerCount];     // per-speaker voice switch
extern int32_t g_nTextSpeed;                 // 0..3 (3: the page at once)
extern int32_t g_nAutoMsPerChar;             // auto mode: milliseconds per character
extern int32_t g_nAutoBaseSec;               // auto mode: base wait in seconds
extern int32_t g_nAutoMinSec;                // auto mode: shortest wait in seconds
extern uint32_t g_nAutoDeadline;             // the running auto-mode deadline (never stored)
extern int32_t g_nWindowOpacity;             // message-window opacity in percent
extern int32_t g_bAutoCursor;                // cursor glide
extern int32_t g_bSoundFades;                // bgmoff and envoff fade out
extern int32_t g_bVoiceDucking;              // music and ambient sound lowered under a voice
extern int32_t g_bVoiceStopOnAdvance;        // the voice stops when the text advances
extern int32_t g_nVoiceFilter;               // bit 0: speaker table A plays; bit 1: table B

// Kept in system.dat beside the settings above.
extern int32_t g_nGlyphSource;  // 0 text drawn with GDI, 1 the anti-aliased glyph cache
extern int32_t g_nFontHeight;   // the character cell; g_nFontWidth follows it on every load
extern int32_t g_nFontWidth;
extern int32_t g_bAutoMode;     // auto mode on
extern int32_t g_bAutoAtOnce;   // auto mode advances without waiting for the deadline
extern int32_t g_bNudePatch;    // the content switch, mirrored into the global %Mode01
