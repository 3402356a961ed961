/*
 * Gathers changed rectangles into one source and one destination union, so that a single update
 * can cover several drawing steps. Add grows both unions; they are then taken with GetAndReset, or
 * pushed to the screen by the destructor of CUBitBlt.
 */
#include "app/CDrawRect.h"

#include <algorithm>

#include "gfx/present_hooks.h"

plat::RECT UnionRect(const plat::RECT& a, const plat::RECT& b) {
  // An empty rectangle adds nothing, as the desktop's UnionRect does.
  bool ea = a.left >= a.right || a.top >= a.bottom, eb = b.left >= b.right || b.top >= b.bottom;
  // Two empty inputs give all zeros, whatever their coordinates were.
  if (ea) return eb ? plat::RECT{0, 0, 0, 0} : b;
  if (eb) return a;
  // {10, 10, 20, 20} and {30, 5, 40, 15} give {10, 5, 40, 20}, including area that neither of them
  // covers.
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

void CDrawRect::Reset() {
  m_rcSrc = {0, 0, 0, 0};
  m_rcDst = {0, 0, 0, 0};
  m_bValid = 0;
}

void CDrawRect::Add(int dx, int dy, int sx, int sy, int w, int h) {
  plat::RECT src = {sx, sy, sx + w, sy + h};
  plat::RECT dst = {dx, dy, dx + w, dy + h};
  if (!m_bValid) {
    m_rcSrc = src;
    m_rcDst = dst;
    m_bValid = 1;
    return;
  }
  // The two unions grow independently, so they match in size and position only while the adds
  // share one offset between source and destination.
  m_rcSrc = UnionRect(m_rcSrc, src);
  m_rcDst = UnionRect(m_rcDst, dst);
}

void CDrawRect::GetAndReset(plat::RECT* src, plat::RECT* dst) {
  if (src) *src = m_rcSrc;
  if (dst) *dst = m_rcDst;
  Reset();
}

CUBitBlt::~CUBitBlt() {
  // A scope in which nothing was added updates nothing. The size passed on is that of the
  // destination union.
  if (m_bValid)
    UpdateScreenRect(m_rcDst.left, m_rcDst.top, m_rcDst.right - m_rcDst.left, nullptr, m_rcSrc.left, m_rcSrc.top,
                     m_rcDst.bottom - m_rcDst.top);
  Reset();
}
