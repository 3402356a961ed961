#pragma once
// The scaled presenter of display mode 1: the 1280 x 720 picture lives in the layer's scaled
// picture, changed rectangles are uploaded into it, and it is shown scaled linearly into the
// largest 16:9 rectangle of the window, black around it.
#include <cstdint>

#include "platform/win32.h"

int NextPowerOfTwo(int n);  // 2^k, k >= 1, at least n

class CDirect3D {
 public:
  CDirect3D() = default;
  ~CDirect3D() { Release(); }
  CDirect3D(const CDirect3D&) = delete;
  CDirect3D& operator=(const CDirect3D&) = delete;

  // 1 ready, 0 when the display cannot make the picture.
  int Init(plat::HWND hWnd, int width, int height);
  void Release();
  // Uploads w x h at source (sx, sy) of a 1280 x 720 frame (pitch 5120) to (dx, dy) of the
  // picture and shows the picture. 0 when nothing was drawn (width 0, no pixels, not ready).
  int Present(const uint8_t* pixels, int dx, int dy, int h, int sx, int sy, int w);
  // The same for a frame of its own size and pitch (a movie frame), placed at (dx, dy).
  int PresentFrame(const uint8_t* pixels, int pitch, int dx, int dy, int w, int h);
  void UploadFrame(int dx, int dy, int w, int h, int sx, int sy, const uint8_t* pixels);
  int PresentRect();

  bool Ready() const { return m_bReady != 0; }
  int m_nDstX = 0, m_nDstY = 0, m_nDstW = 0, m_nDstH = 0;
  int m_nTexW = 0, m_nTexH = 0;
  float m_fU1 = 0, m_fV1 = 0;  // texture coordinates of the bottom-right corner

 private:
  plat::HWND m_hWnd = nullptr;
  int m_bReady = 0;
  int m_bAspect = 1;  // 16:9 (0 would fit 4:3)
  int m_nBackW = 0, m_nBackH = 0;
};
