#pragma once
// Per-pixel alpha blends, constant-alpha blends, saturating additive and subtractive blends and
// the three "over" blends of animation frames. Arguments: destination, source, dstX, dstY, w, h,
// srcX, srcY, then the extras. Each rectangle is cut to the destination; the source is not
// clipped (callers keep the source rectangle inside the source).
//
// The MMX path (destination's flag set and reading 1, clipped width even) blends all four bytes
// in 16-bit lanes with the halved factor: d + ((s - d) * (a >> 1) >> 7), saturated. It can be one
// step below the plain result for odd factors, and it blends the alpha byte where the plain path
// sets or keeps it. Both behaviours are part of the system.
#include "gfx/CBuffer.h"

// Blend by the source alpha a: d + ((s - d) * a >> 8); destination alpha := a.
void PixBltAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY);
// Blend by k (clamped to 0..255); destination alpha kept.
void PixBltConstAlpha(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int k);
// Blend by source alpha x opacity >> 8 (opacity below 0 counts as 0; 255 or more is PixBltAlpha).
void PixBltAlphaOpacity(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                        int opacity);
// Part of a picture redrawn (a rectangle of a window frame given back): the same blends, on the
// path that drawing the whole picture, wholeW columns wide once cut to the destination, took, so
// that the part comes back exactly as it was first drawn whatever the part's own width.
void PixBltConstAlphaPart(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY, int k,
                          int wholeW);
void PixBltAlphaOpacityPart(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                            int opacity, int wholeW);
// Saturating d + s and d - s on B, G, R; destination alpha kept.
void PixBltAdd(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY);
void PixBltSub(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY);

// Animation frames over their first frame: o = b + ((s - b) * a >> 8) with b the base pixel.
// The base is stepped by the source's pitch (it has the source's width). PixBltOver reads the
// base at (baseX, baseY) and writes o; the other two read it at the source position and add or
// subtract o to or from the destination. Destination alpha := source alpha.
void PixBltOver(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                const CBuffer* base, int baseX, int baseY);
void PixBltOverAdd(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                   const CBuffer* base);
void PixBltOverSub(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY,
                   const CBuffer* base);
