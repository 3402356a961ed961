#pragma once
// How drawing reaches the window: every drawing operation ends by making its rectangle of vs4
// visible. These are the display-mode layer's entry points; until that layer is in, the
// definitions in present_hooks.cpp behave as the window mode does (copy at once, nothing
// collected per frame).
#include <cstdint>

#include "platform/win32.h"

// Makes the rectangle (srcX, srcY, width x height) of vs4 visible at (dstX, dstY) of dc (0: the
// window's own).
void UpdateScreenRect(int dstX, int dstY, int width, plat::HDC dc, int srcX, int srcY, int height);
// Once per frame: presents the rectangle given, or else the frame's collected rectangles, from
// the pixels given (vs4's when none). Only the scaled full screen presents here.
void PresentDirtyRect(const plat::RECT* rect, const uint8_t* pixels);
