#pragma once
// Text on a virtual screen: its font (the glyph renderer follows it at four times the size) and
// one anti-aliased character drawn in the screen's text colour.
#include "gfx/VirtualScreen.h"

// The screen's font becomes the face at the height (weight 400, Shift-JIS), selected into its
// DC with a transparent background, and the glyph renderer takes it (CAntiFont::SetFont). The
// caller releases the previous font first (vsReleaseFont) and afterwards reads the advance.
void vsSetFont(VirtualScreen* vs, const char* face, int height);
// Puts back what the DC held before the font (on this layer: no font), deletes the font and
// clears both handles. Nothing when the screen has no font.
void vsReleaseFont(VirtualScreen* vs);
// The double-byte character at text, anti-aliased at (x, y) in the screen's text colour.
void vsDrawChar(const char* text, VirtualScreen* vs, int x, int y);
