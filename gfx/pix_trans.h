#pragma once
// The timed screen transitions: each call draws one frame into the destination from the picture
// or pictures it shows and the progress t. "first" is shown at t = 0, "second" at t = 1 (the
// clock wipes draw their swept wedge from the first picture). Unless a kernel says otherwise only
// B, G, R are written and the destination's alpha byte is kept. Pictures are views of screens of
// the destination's size. The zoom, rotate-and-zoom, iris and scatter transitions are in
// pix_rotate.h and pix_circle.h.
#include <cstdint>

#include "gfx/CBuffer.h"

// The wave's phase between frames, kept in [0, 2*pi).
extern float g_fWavePhase;

// The first picture with the second blended over it at k = trunc(t * 256) (clamped to 255).
void PixTransCrossDissolve(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t);
// Half-transparent bands of the second picture grow from the top and bottom edges (V) or the
// left and right edges (H, even widths) to the middle; then the second picture with shrinking
// bands of the first.
void PixTransBandsV(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t);
void PixTransBandsH(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t);
// Rule-image transition over a mask of one byte per pixel (rows of W bytes): low mask values turn
// to the second picture first.
void PixTransMask(CBuffer* dst, const CBuffer* first, const CBuffer* second, const uint8_t* mask, float t);
// 4 x 4 blocks show the first or the second picture by one of sixteen dither levels.
void PixTransDither(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t);
// The dither pattern of a level: 1 shows the first picture (level rows, cells 0..15).
extern const uint8_t g_abDitherPattern[16][16];

// Blocks of 8 (t = 0) to 40 (t = 1) pixels filled with their average colour.
void PixTransMosaic(CBuffer* dst, const CBuffer* src, float t);
// Horizontal box blur of radius trunc(t * 320); the alpha byte becomes 0.
void PixTransBlur(CBuffer* dst, const CBuffer* src, float t);
// Rows shifted by a sine of growing amplitude; the uncovered pixels become 0 (all four bytes).
void PixTransWave(CBuffer* dst, const CBuffer* src, float t);
// The picture squeezed between black bars at the top and bottom (V) or the sides (H).
void PixTransSqueezeV(CBuffer* dst, const CBuffer* src, float t);
void PixTransSqueezeH(CBuffer* dst, const CBuffer* src, float t);
// Runs of random length (the shared generator) filled with their average colour, alpha 0, along
// each row (H) or down each column (V).
void PixTransSmearH(CBuffer* dst, const CBuffer* src, float t);
void PixTransSmearV(CBuffer* dst, const CBuffer* src, float t);
// Clock wipes about the centre: all four quadrants at once (90) or one hand once round (360).
void PixTransClock90(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t);
void PixTransClock360(CBuffer* dst, const CBuffer* first, const CBuffer* second, float t);
