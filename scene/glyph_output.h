#pragma once
// One character of the message text on the final screen vs4, with its outline: for each ring
// r = 1 .. w (w the outline width) the character is drawn in the outline colour at eight offsets,
// then once in the text colour. The horizontal bar ― leaves out the three offsets to its left,
// so that joined bars do not grow a dark seam.
#include <cstdint>

struct OutlineOffset {
  int dx, dy;
};
// The offsets of one ring in drawing order; count 8, or 5 for the bar.
int OutlineRing(uint16_t code, int r, OutlineOffset out[8]);

// The character at ch (one or two bytes) at (x, y) of vs4, outlined. Nothing without vs4.
void DrawCharOutlined(const char* ch, int x, int y);
