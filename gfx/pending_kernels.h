#pragma once
// The pixel kernels the virtual screens call, declared here until the kernel family's own header
// is there to include instead. Kernels take (destination, source, dstX, dstY, w, h, srcX, srcY)
// and clip against the destination only; the raster kernels take (screen, mode, update flag) and
// return 1 once the effect has run down.
#include "gfx/CBuffer.h"

void PixBltCopy(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY);
void PixBltAdd(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY);
void PixBltConstAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int k);

int PixRasterRipple(CBuffer* screen, int mode, int update);
int PixRasterWobble(CBuffer* screen, int mode, int update);
int PixRasterShake(CBuffer* screen, int mode, int update);
