#pragma once
// What the message text reads of the settings (base/setting_globals.h: speed, glyph source, the
// character cell, the font face, skip-read-only) and the two colours of the message font, which
// only the script's `fnt` sets: black text without an outline when the program starts.
#include <cstdint>

#include "base/setting_globals.h"

extern uint32_t g_nTextColor;     // 0x00BBGGRR
extern uint32_t g_nOutlineColor;  // colour in the low 24 bits, outline width in pixels in the top byte

inline int OutlineWidth() { return static_cast<int>(g_nOutlineColor >> 24); }
