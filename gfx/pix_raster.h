#pragma once
// The three raster distortions of the scene picture. Each reads the screen and writes the
// distorted picture into the destination (the composed-layer view over vs2 in the game), and
// returns 1 when the effect has run down, else 0. Mode 0 starts the effect, 1 runs it, 2 runs it
// while stopping; update is 1 on the frames where the effect advances.
#include <cstdint>

#include "gfx/CBuffer.h"

// 65 entries: round-half-up(32 + 32 sin(2 pi i / 64)).
extern const uint32_t g_anRasterSine[65];

// Shared by the three kernels and the `raster` command.
extern int g_nRasterPhase;  // 0..63
extern int g_nRasterAmp;    // -2..64
extern int g_nWobbleCount;  // 0..32
extern int g_nShakeCount;   // 0..32

// Rows shifted left and right by a sine running down the screen; the amplitude grows by 2 per
// update to 64, and shrinks by 2 per update frame while stopping.
int PixRasterRipple(CBuffer* dst, const CBuffer* screen, int mode, int update);
// Bands of H / 60 rows drawn up to two rows shorter or taller by a sine.
int PixRasterWobble(CBuffer* dst, const CBuffer* screen, int mode, int update);
// The picture alternating between two crops 16 columns apart.
int PixRasterShake(CBuffer* dst, const CBuffer* screen, int mode, int update);
