#pragma once
// The raster kernels the screen wrappers call, declared here until the transition and raster
// kernels' own header is there to include instead: (screen, mode, update flag) -> 1 once the
// effect has run down.
#include "gfx/CBuffer.h"

int PixRasterRipple(CBuffer* screen, int mode, int update);
int PixRasterWobble(CBuffer* screen, int mode, int update);
int PixRasterShake(CBuffer* screen, int mode, int update);
