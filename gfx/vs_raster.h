#pragma once
// The raster distortions over a whole screen, driven by the game object's raster state
// (0 off, 1 just started, 2 running, 3 stop requested). They read the screen and draw the
// distorted picture into vs2 through g_cPixVs2.
#include "gfx/CBuffer.h"
#include "gfx/VirtualScreen.h"

// The game object's raster state word; the game object points this at its own at construction.
// Unset, every call runs in mode 1.
extern int* g_pnRasterState;

using RasterKernel = int (*)(CBuffer* dst, const CBuffer* screen, int mode, int update);

// State 1 runs the kernel in mode 0 (start) and becomes 2; state 3 runs it in mode 2 (stopping);
// any other state in mode 1. When the kernel reports that the effect has run down, the state
// becomes 0. Returns the kernel's result.
inline int vsRunRaster(RasterKernel kernel, CBuffer* dst, const CBuffer* screen, int update, int* state) {
  int mode = *state == 1 ? 0 : *state == 3 ? 2 : 1;
  if (*state == 1) *state = 2;
  int done = kernel(dst, screen, mode, update);
  if (done) *state = 0;
  return done;
}

int vsRasterRipple(VirtualScreen* vs, int update);
int vsRasterWobble(VirtualScreen* vs, int update);
int vsRasterShake(VirtualScreen* vs, int update);
