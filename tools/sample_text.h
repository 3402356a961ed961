#pragma once
// Words drawn into the sample's pictures at build time, with the Japanese face the game ships
// with (through the platform layer's glyph source): labels of buttons, headings of screens.
#include <string_view>

#include "tools/sample_canvas.h"

namespace sample {

enum class Align { kCentre, kLeft };

// WCAG contrast ratio of two opaque colours (1 .. 21).
double ContrastRatio(Rgba a, Rgba b);

// Draws UTF-8 text of `size` pixels in the rectangle, centred in it or from its left edge and
// centred in its height. The ink is white with a dark edge, or near black, whichever contrasts
// more with the rectangle's mean colour (so at least 4.5 : 1 on any face). Returns false when the
// face cannot be opened or the text does not fit the rectangle's width.
bool Label(Canvas& c, int x, int y, int w, int h, std::u8string_view text, int size, Align align = Align::kCentre);
// The same with a chosen ink and edge (edge width 0: none).
// True once a label could not be drawn (the face missing or a label too wide).
bool AnyLabelFailed();
bool LabelIn(Canvas& c, int x, int y, int w, int h, std::u8string_view text, int size, Rgba ink, Rgba edge,
             int edgeWidth, Align align = Align::kCentre);

}  // namespace sample
