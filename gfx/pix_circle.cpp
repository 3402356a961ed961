/*
 * Draws an iris and a field of flying discs by turning circle spans into row copies that replace
 * B, G, R and keep the destination's alpha. The scatter scales four constant tables to the
 * destination, places each piece for the time t and hands it to the piece copier. Nothing is kept
 * between calls.
 */
#include "gfx/pix_circle.h"

#include <array>

#include "gfx/pix_clip.h"
#include "gfx/pix_copy.h"

namespace {

using Table = std::array<int, 1024>;

constexpr Table MakeStartX() {
  Table t{};
  for (int k = 0; k < 1024; ++k) t[k] = 12 + 25 * (k % 32);
  return t;
}
constexpr Table MakeStartY() {
  Table t{};
  // k / 32 is an integer division, so the 32 pieces of a row share one y; row 1 gives 27.75, cut
  // to 27.
  for (int k = 0; k < 1024; ++k) t[k] = static_cast<int>(9 + 18.75 * (k / 32));
  return t;
}
// Targets: the first four pieces as the game has them, the rest from a fixed congruential
// sequence, so the pattern is the same on every run.
constexpr Table MakeTarget(bool xs) {
  constexpr int kFirstX[4] = {391, 742, 34, 600}, kFirstY[4] = {21, 381, 117, 223};
  Table t{};
  uint32_t state = 0x5EED;
  for (int k = 0; k < 1024; ++k) {
    // Both numbers are drawn for every k, whichever table is being built, so the separately built
    // x and y tables stay paired.
    state = state * 214013u + 2531011u;
    const int vx = static_cast<int>((state >> 16) & 0x7FFF) % 800;
    state = state * 214013u + 2531011u;
    const int vy = static_cast<int>((state >> 16) & 0x7FFF) % 600;
    t[k] = k < 4 ? (xs ? kFirstX[k] : kFirstY[k]) : (xs ? vx : vy);
  }
  return t;
}

}  // namespace

const std::array<int, 1024> g_anScatterStartX = MakeStartX();
const std::array<int, 1024> g_anScatterStartY = MakeStartY();
const std::array<int, 1024> g_anScatterTargetX = MakeTarget(true);
const std::array<int, 1024> g_anScatterTargetY = MakeTarget(false);

void PixTransBoxOpen(CBuffer* dst, const CBuffer* inner, const CBuffer* outer, int r) {
  if (!dst || !dst->m_pBits || r < 0) return;
  if (inner && !inner->m_pBits) inner = nullptr;
  if (outer && !outer->m_pBits) outer = nullptr;
  const int W = dst->Width(), H = dst->Height(), cx = W / 2, cy = H / 2;
  auto part = [&](const CBuffer* pic, int y, int x0, int x1) {
    if (pic && x1 > x0) PixCopyRowBgr(PixAt(dst, x0, y), PixAt(pic, x0, y), x1 - x0);
  };
  // A repeated row comes back with a span at least as wide, and each pass repaints the whole row,
  // so the widest span stays.
  PixCircleSpans(r, [&](int dy, int l, int rr) {
    const int y = cy + dy;
    if (y < 0 || y >= H) return;
    int a = cx + l, b = cx + rr;
    a = a < 0 ? 0 : a > W ? W : a;
    b = b < 0 ? 0 : b > W ? W : b;
    part(outer, y, 0, a);
    part(inner, y, a, b);
    part(outer, y, b, W);
  });
}

void PixTransScatterPiece(CBuffer* dst, const CBuffer* src, int newX, int newY, int oldX, int oldY, int radius) {
  if (!dst || !dst->m_pBits || !src || !src->m_pBits) return;
  const int W = dst->Width(), H = dst->Height(), SW = src->Width(), SH = src->Height();
  PixCircleSpans(radius, [&](int dy, int l, int r) {
    const int y = newY + dy, sy = oldY + dy;
    if (y < 0 || y >= H || sy < 0 || sy >= SH) return;
    int x0 = newX + l, x1 = newX + r;
    // Cut to the destination, and (for safety) to the source under it.
    if (x0 < 0) x0 = 0;
    if (x1 > W) x1 = W;
    const int shift = oldX - newX;
    // With newX 100, oldX 5 and l = -9, shift is -95 and x0 moves from 91 to 95, which reads
    // source column 0.
    if (x0 + shift < 0) x0 = -shift;
    if (x1 + shift > SW) x1 = SW - shift;
    if (x1 > x0) PixCopyRowBgr(PixAt(dst, x0, y), PixAt(src, x0 + shift, sy), x1 - x0);
  });
}

void PixTransScatter(CBuffer* dst, const CBuffer* src, float t) {
  if (!dst || !dst->m_pBits) return;
  const int W = dst->Width(), H = dst->Height();
  // The radius is in pixels whatever the destination's size; at t = 1 it is 0, whose spans are
  // empty, so nothing is drawn.
  const int radius = static_cast<int>((1 - t) * 9.0);
  for (int k = 0; k < 1024; ++k) {
    const int x0 = g_anScatterStartX[k] * W / 800, y0 = g_anScatterStartY[k] * H / 600;
    const int x1 = g_anScatterTargetX[k] * W / 800, y1 = g_anScatterTargetY[k] * H / 600;
    // The cast cuts towards zero: from 12 to 391 at t = 0.5 and W = 800, the centre is 12 + 189 =
    // 201.
    const int cx = x0 - static_cast<int>(static_cast<float>(x0 - x1) * t);
    const int cy = y0 - static_cast<int>(static_cast<float>(y0 - y1) * t);
    PixTransScatterPiece(dst, src, cx, cy, x0, y0, radius);
  }
}
