#pragma once
// Transitions built on filled-circle row spans: the circular iris and the flying pieces.
#include <array>

#include "gfx/CBuffer.h"

// The row spans of a filled circle of radius r by the midpoint algorithm: span(dy, x0, x1) for
// the row dy from the centre and the columns x0 up to but not including x1, relative to the
// centre. Rows may repeat. Nothing for a negative radius.
template <class Span>
void PixCircleSpans(int r, Span span) {
  if (r < 0) return;
  int x = r, y = 0, e = r, k = 0, d = 2 * r;
  while (x >= y) {
    span(y, -x, x);
    span(-y, -x, x);
    span(x, -y, y);
    span(-x, -y, y);
    e -= k + 1;
    if (e < 0) {
      e += d - 2;
      d -= 2;
      --x;
    }
    ++y;
    k += 2;
  }
}

// On every row the circle of radius r about the centre (640, 360) crosses: the part inside from
// the inner picture, the parts left and right of it from the outer one (a null picture leaves its
// part as it is). Other rows are not touched.
void PixTransBoxOpen(CBuffer* dst, const CBuffer* inner, const CBuffer* outer, int r);

// Copies the filled circle about the old centre in the source to the same circle about the new
// centre in the destination; spans are cut to both pictures.
void PixTransScatterPiece(CBuffer* dst, const CBuffer* src, int newX, int newY, int oldX, int oldY, int radius);

// 1024 round pieces of the source fly from a 32 x 32 grid to scattered targets as t goes from 0
// to 1, shrinking from radius 9 to 0. Pixels no piece covers are not touched.
void PixTransScatter(CBuffer* dst, const CBuffer* src, float t);

// The piece tables in the 800 x 600 design space (start x, start y, target x, target y).
extern const std::array<int, 1024> g_anScatterStartX;
extern const std::array<int, 1024> g_anScatterStartY;
extern const std::array<int, 1024> g_anScatterTargetX;
extern const std::array<int, 1024> g_anScatterTargetY;
