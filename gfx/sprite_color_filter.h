#pragma once
// The colour filter of a sprite picture, in place: what the `mono` command runs over the shown
// sprites and the loader over every picture it loads with the filter flag.
#include "gfx/GrpImage.h"

// Filters a shown (named) picture of class 0 with filter f (see PixColorFilterFor): kinds 24 and
// 32 whole, kinds 1 and 3 every frame, kind 2 every cell and background patch. Paletted kinds
// (8, -8) are not filtered. Filtering twice compounds.
void ApplyColorFilter(GrpImage* image, int f);
