#pragma once
// The dirty-rectangle collector of a frame in scaled full screen: the union of the source
// rectangles of vs4 that changed and of where they go.
#include "platform/win32.h"

class CDrawRect {
 public:
  virtual void Reset();
  // Adds w x h at source (sx, sy) going to (dx, dy); the first add after a reset stores it.
  virtual void Add(int dx, int dy, int sx, int sy, int w, int h);
  virtual void GetAndReset(plat::RECT* src, plat::RECT* dst);

  const plat::RECT& Source() const { return m_rcSrc; }
  const plat::RECT& Destination() const { return m_rcDst; }
  bool Valid() const { return m_bValid != 0; }

 protected:
  ~CDrawRect() = default;
  plat::RECT m_rcSrc = {0, 0, 0, 0};
  plat::RECT m_rcDst = {0, 0, 0, 0};
  int m_bValid = 0;
};

// A scope over drawing that touches several rectangles: its end pushes their union out.
class CUBitBlt : public CDrawRect {
 public:
  CUBitBlt() = default;
  ~CUBitBlt();
  CUBitBlt(const CUBitBlt&) = delete;
  CUBitBlt& operator=(const CUBitBlt&) = delete;
};

// The application object's collector (one per process).
class CFrameDrawRect final : public CDrawRect {};

plat::RECT UnionRect(const plat::RECT& a, const plat::RECT& b);
