#pragma once
// The pixel formats inside picture files, decoded into 32-bit B, G, R, A rows or 8-bit planes.
// Every decoder is bounded twice: by the bytes it is given and by the target it fills; it returns
// how many whole pixels it wrote, so that a caller can clear the rest of a reused block.
//
// Index run format: code 0 + count n: n transparent pixels (index 0, alpha 0); code 255 + count
// n + n index bytes: opaque pixels; any other code a + one index byte: one pixel of alpha a.
// Colour run format: the same codes over colour bytes (B, G, R, pixel after pixel); the code that
// writes a pixel's third byte sets its alpha (0 for a zero run, 255 for a copied run, else a).
// A count is one byte; a count of 0 produces nothing.
#include <cstddef>
#include <cstdint>

// Rows of 4-byte pixels.
struct PixelTarget {
  uint8_t* bits = nullptr;
  int width = 0;
  int rows = 0;
  ptrdiff_t pitch = 0;  // bytes from one row to the next
  size_t Pixels() const { return static_cast<size_t>(width) * static_cast<size_t>(rows); }
};
// A tight block of width x rows pixels.
inline PixelTarget TightTarget(uint8_t* bits, int width, int rows) {
  return PixelTarget{bits, width, rows, static_cast<ptrdiff_t>(width) * 4};
}

size_t DecodeColourRuns(const uint8_t* src, size_t size, const PixelTarget& dst);
// Into an index plane and an alpha plane of `pixels` bytes each.
size_t DecodeIndexRunsToPlanes(const uint8_t* src, size_t size, uint8_t* index, uint8_t* alpha, size_t pixels);
// Into 32-bit pixels through a 256-entry B, G, R, x palette; a transparent run takes entry 0's
// colour with alpha 0.
size_t DecodeIndexRunsToPixels(const uint8_t* src, size_t size, const uint8_t* palette, const PixelTarget& dst);

// Clears pixels [from, end) of the target, in row order.
void ClearPixelsFrom(const PixelTarget& dst, size_t from);

// Raw rows of a file. srcPitch is the distance between the file's rows; bottomUp takes the file's
// last row as row 0. The caller has checked that rows x srcPitch bytes lie in the file.
// B, G, R triples, alpha 255.
void ExpandRgbRows(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, const PixelTarget& dst);
// Index bytes through a palette, alpha 255.
void ExpandPal8Rows(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, const uint8_t* palette,
                    const PixelTarget& dst);
// Index bytes into a tight width x rows plane.
void CopyIndexRows(const uint8_t* src, ptrdiff_t srcPitch, bool bottomUp, int width, int rows, uint8_t* plane);
