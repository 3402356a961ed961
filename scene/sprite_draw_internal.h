#pragma once
// Shared pieces of the sprite drawing files.
#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"

namespace scene_draw {
// A kernel view over a tight 32-bit picture, with the MMX switch.
CBuffer PictureView(const uint8_t* pixels, int w, int h);
// g_nWindowOpacity (percent) as an opacity 0..255.
int WindowOpacity255();
void BlendByMode(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int mode,
                 int opacity);
}  // namespace scene_draw

// The animated kinds: 1 and 3 (frames over one block), 2 (base cell and groups). Each draw
// advances the animation by one step.
void DrawAnimFrames(GrpImage* sprite, int x, int y, CBuffer* dst, int alpha);
void DrawAnimCells(GrpImage* sprite, int x, int y, CBuffer* dst, int alpha);
// vs2 rebuilt from vs1 (raster or plain copy), then the weather and the overlay on it.
void RebuildLayersFromVs1(int update);
