#pragma once
// Nearest-neighbour stretching through index tables, box-filter halving and quartering, and the
// stretches of 8-bit planes. No MMX paths.
#include <cstdint>

#include "gfx/CBuffer.h"

// Index tables for a source length S onto a destination length D: entry i is
// n(i) = trunc(i * S / D + 0.5), limited to S - 1. D below 1 leaves the table untouched.
// PixStretchTable stores base + n(i); ...X (base + n(i)) * 4; ...Y (base + n(i)) * pitch.
void PixStretchTable(int32_t* table, int S, int D, int base);
void PixStretchTableX(int32_t* table, int S, int D, int base);
void PixStretchTableY(int32_t* table, int S, int D, int base, int pitch);

// Stretches the source rectangle onto the destination rectangle. The destination rectangle is
// cut to the buffer (a negative position drops the entries that fall before it); the source
// rectangle is stretched onto the cut size. B, G, R copied, or with the alpha flag blended by the
// source alpha; the destination alpha is kept. The copying stretch takes a vector path (the same
// pixels) when the destination's MMX flag is set and the two are different pictures.
void PixBltStretch(CBuffer* dst, int dstX, int dstY, int dstW, int dstH, const CBuffer* src, int srcX, int srcY,
                   int srcW, int srcH, int alpha);

// Each destination pixel gets the sum of a 2x2 (4x4) source block >> 2 (>> 4) on B, G, R; the
// alpha byte is kept.
void PixDownscale2x(CBuffer* dst, int dstX, int dstY, int w, int h, const CBuffer* src, int srcX, int srcY);
void PixDownscale4x(CBuffer* dst, int dstX, int dstY, int w, int h, const CBuffer* src, int srcX, int srcY);

// Stretches a bottom-up 8-bit plane (index rows as stored in a bitmap file, the source's pitch)
// onto the whole 8-bit destination, turned upright.
void PixStretch8(CBuffer* dst, const CBuffer* src, int srcW, int srcH);

// Fills w x h pixels from (0, dstY) with the stretched 8-bit source: c = trunc(v * factor),
// B = G = R = c, alpha 255 where c is not 0, else 0. The factor is clamped to 0..1 (NaN is 0).
void PixStretchGreyToRgba(CBuffer* dst, int dstY, int w, int h, const CBuffer* src, int srcW, int srcH, float factor);
