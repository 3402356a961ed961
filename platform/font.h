#pragma once
// Fonts and text output, shaped like the GDI calls the game makes. A font is made from a face
// name (CP932), a height and a weight; it is selected into a device context like any other
// object, measured there, and draws CP932 text into the 24- or 32-bit bitmap selected into a
// memory context. Glyphs come from the current glyph source: the installed faces (FreeType and
// fontconfig), or the deterministic test source (platform/font_test_source.h).
//
// Heights: a positive lfHeight is the cell height, a negative one the character (em) height.
// Text is placed with the top of its cell at y, so the baseline lies at y + tmAscent.
#include <cstdint>

#include "platform/gdi.h"
#include "platform/win32.h"

namespace plat {

constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

struct LOGFONTA {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct ABC {
  int abcA;
  UINT abcB;
  int abcC;
};

struct ENUMLOGFONTEXA {
  LOGFONTA elfLogFont;
  char elfFullName[LF_FULLFACESIZE];
  char elfStyle[LF_FACESIZE];
  char elfScript[LF_FACESIZE];
};

constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE NONANTIALIASED_QUALITY = 3;
constexpr BYTE ANTIALIASED_QUALITY = 4;
// Pitch bits of lfPitchAndFamily / tmPitchAndFamily as enumeration reports them.
constexpr BYTE FIXED_PITCH = 1;
constexpr BYTE VARIABLE_PITCH = 2;
constexpr DWORD TRUETYPE_FONTTYPE = 4;
constexpr int GM_COMPATIBLE = 1;
constexpr int COLORONCOLOR = 3;

// Makes a font; nullptr when the face cannot be opened. lfQuality NONANTIALIASED_QUALITY draws
// bilevel glyphs (no smoothing), every other quality draws smoothed glyphs.
HFONT CreateFontIndirectA(const LOGFONTA* font);
// Metrics of the font selected into the context; 0 when it has none.
BOOL GetTextMetricsA(HDC dc, TEXTMETRICA* tm);
// A, B and C widths of the characters first..last (CP932 codes: lead byte × 256 + trail byte,
// or the single byte). In a fixed-pitch face every character owns its whole cell (A 0, B the
// advance, C 0), as the game's own face measures at text sizes, so that B + C of a full-width
// character is its pitch; other faces give the ink's side bearings. 0 when the context has no
// font or a code is not a CP932 character.
BOOL GetCharABCWidthsA(HDC dc, UINT first, UINT last, ABC* out);
// Draws n bytes of CP932 text into the bitmap of a memory context in its text colour, the top
// of the cell at y. In OPAQUE mode each character's cell is filled with the background colour
// first. Clipped to the bitmap. 0 when the context has no font or no 24/32-bit bitmap.
BOOL TextOutA(HDC dc, int x, int y, const char* text, int n);
DWORD SetBkColor(HDC dc, DWORD color);
// Kept for the shape of the calls: this layer's contexts have one graphics and stretch mode.
inline int SetGraphicsMode(HDC, int mode) { return mode; }
inline int SetStretchBltMode(HDC, int mode) { return mode; }

// Enumerates the installed families of a character set (DEFAULT_CHARSET: all), one call per
// family: its LOGFONT (face name in CP932, lfCharSet, lfPitchAndFamily FIXED_PITCH or
// VARIABLE_PITCH), a TEXTMETRIC with only the pitch, type and character set (the faces are not
// opened to list them) and the font type (TRUETYPE_FONTTYPE for outline faces). Families whose names do not convert to CP932 or do not fit lfFaceName are
// not reported. Enumeration stops when the procedure returns 0; the result is its last result.
using FONTENUMPROCA = int (*)(const ENUMLOGFONTEXA*, const TEXTMETRICA*, DWORD fontType, LPARAM);
int EnumFontFamiliesExA(HDC dc, const LOGFONTA* filter, FONTENUMPROCA proc, LPARAM param, DWORD flags);

}  // namespace plat
