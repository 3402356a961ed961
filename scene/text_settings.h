#pragma once
// The player's settings that the message text reads: speed, glyph source, the character cell,
// and the colours. The settings file and screen fill them; these are the
// values of a first start.
#include <cstdint>

extern int32_t g_nTextSpeed;      // 0..3: 90, 45, 16 ms per character, 3 the page at once; 4+ no wait
extern int32_t g_nGlyphSource;    // 0 plain text output on vs4's context, 1 the anti-aliased glyph cache
extern int32_t g_nFontWidth;      // the character cell
extern int32_t g_nFontHeight;
extern uint32_t g_nTextColor;     // 0x00BBGGRR
extern uint32_t g_nOutlineColor;  // colour in the low 24 bits, outline width in pixels in the top byte
extern int32_t g_bSkipReadOnly;   // skipping stops at text not read before
extern char g_szFontFace[32];

inline int OutlineWidth() { return static_cast<int>(g_nOutlineColor >> 24); }
