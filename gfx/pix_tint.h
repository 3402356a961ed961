#pragma once
// Silhouettes, tints and the colour-tone offset over a screen rectangle. The MMX paths of the
// CBuffer kernels (SSE2 or AVX2 lanes) give the same bytes as their plain paths.
#include <cstdint>

#include "gfx/CBuffer.h"
#include "platform/win32.h"

// d + ((c - d) * a >> 8) with the colour's B, G, R and a the source alpha; destination alpha kept.
void PixBltSilhouette(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                      int b, int g, int r);
// The same with the colour given as 0xRRGGBB.
void PixBltSilhouetteRgb(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                         uint32_t rgb);

// c = s + ((t - s) * k >> 8) on B, G, R. The tint colour is a COLORREF (0x00BBGGRR).
// PixBltTintCopy writes c with the source alpha; PixBltTintAlpha blends c over the destination
// by the source alpha a and sets the destination alpha to a. PixBltTint picks one by the flag.
void PixBltTintCopy(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                    uint32_t tint, int k);
void PixBltTintAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                     uint32_t tint, int k);
void PixBltTint(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                uint32_t tint, int k, int blend);
// Colour and factor in one value: the factor in the top byte, the colour below it as a COLORREF
// (the screens pass only black: 0x80000000 for half, 0x40000000 for a quarter). w and h are first
// cut to what the source holds from (srcX, srcY).
void PixBltTintClipped(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                       uint32_t tintAndFactor, int blend);

// Offsets (r, g, b), each clamped to -255..255, added to the inclusive rectangle of a 1280x720
// source array and written to the same rectangle of the destination array.
void PixToneRect(const plat::RECT* rect, uint8_t* dst, const uint8_t* src, int r, int g, int b);
