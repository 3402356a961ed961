#pragma once
// Rectangle copies, fills and the byte-wise table blend of the screen fades.
#include <cstdint>

#include "gfx/CBuffer.h"
#include "platform/win32.h"

// Copies w x h pixels (all four bytes) from (srcX, srcY) of the source to (dstX, dstY).
void PixBltCopy(CBuffer* dst, const CBuffer* src, int dstX, int dstY, int w, int h, int srcX, int srcY);

// Fills the rectangle with the B, G, R of a COLORREF (0x00BBGGRR) and alpha byte 0.
void PixFillRect(CBuffer* dst, int x, int y, int w, int h, uint32_t color);

// For every byte: out = A when A == B, else table[A * 256 + B]. After each row every pointer
// moves on by its own skip. Counts below 1 draw nothing. With the processor switch on, a vector
// path gives the same bytes.
void PixBlendLut8(const uint8_t* planeA, const uint8_t* planeB, uint8_t* dst, int bytesPerRow, int rows,
                  int skipA, int skipB, int skipDst, const uint8_t* table);

// Row helpers of the transition kernels: n pixels' B, G, R copied with the destination's alpha
// byte kept; n pixels set to 0 in all four bytes.
void PixCopyRowBgr(uint8_t* dst, const uint8_t* src, int n);
void PixClearRow(uint8_t* dst, int n);
// A row of W pixels moved shift pixels right (negative: left); the uncovered pixels, or the whole
// row when |shift| >= W, become 0 in all four bytes.
void PixShiftRowBgr(uint8_t* dst, const uint8_t* src, int W, int shift);
