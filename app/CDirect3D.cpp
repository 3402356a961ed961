/*
 * Fits the 1280 x 720 picture into the window and passes changed pixels on to the platform layer.
 * Init works out the centred target rectangle and creates the scaled picture; Present and
 * PresentFrame then clip their rectangle, upload it and end in PresentRect. Both do nothing until
 * Init has set m_bReady, and Release clears it again.
 */
#include "app/CDirect3D.h"

#include <algorithm>

#include "platform/display.h"
#include "platform/window.h"

int NextPowerOfTwo(int n) {
  // The result is never below 2; 720 gives 1024 and 1280 gives 2048. n must not exceed 2^30, or
  // the shift would overflow.
  int p = 2;
  while (p < n) p <<= 1;
  return p;
}

int CDirect3D::Init(plat::HWND hWnd, int W, int H) {
  m_hWnd = hWnd;
  int w, h;
  if (m_bAspect) {
    // Tests whether the full width leaves room in height. 1920 x 1200 gives 1080 < 1200, so the
    // picture is 1920 x 1080 with bars of 60 above and below; 2560 x 1080 gives 1440, so the
    // height rules and the picture is 1920 x 1080 with bars of 320 at the sides.
    if (W * 720 / 1280 < H) {
      w = W;
      h = W * 720 / 1280;
    } else {
      w = H * 1280 / 720;
      h = H;
    }
  } else if (W * 3 / 4 < H) {
    w = W;
    h = W * 3 / 4;
  } else {
    w = H * 4 / 3;
    h = H;
  }
  m_nBackW = w;
  m_nBackH = h;
  m_nDstX = (W - w) / 2;
  m_nDstY = (H - h) / 2;
  m_nDstW = w;
  m_nDstH = h;
  m_nTexW = std::max(NextPowerOfTwo(1280), NextPowerOfTwo(720));
  m_nTexH = m_nTexW;
  // Index of the last used texel over that of the last texel: 1279 / 2047 is about 0.625, and 719
  // / 2047 about 0.351.
  m_fU1 = 1279.0f / static_cast<float>(m_nTexW - 1);
  m_fV1 = 719.0f / static_cast<float>(m_nTexH - 1);
  if (!plat::CreateScaledPicture(hWnd, plat::RECT{m_nDstX, m_nDstY, m_nDstX + w, m_nDstY + h})) return 0;
  m_bReady = 1;
  return 1;
}

void CDirect3D::Release() {
  // The window may be gone before this object, as the destructor also comes through here.
  if (m_bReady && plat::IsWindow(m_hWnd)) plat::DestroyScaledPicture(m_hWnd);
  m_bReady = 0;
}

void CDirect3D::UploadFrame(int dx, int dy, int w, int h, int sx, int sy, const uint8_t* pixels) {
  if (!pixels) return;
  w = std::clamp(w, 0, 1280);
  dx = std::clamp(dx, 0, 1280);
  sx = std::clamp(sx, 0, 1280);
  h = std::clamp(h, 0, 720);
  dy = std::clamp(dy, 0, 720);
  sy = std::clamp(sy, 0, 720);
  // The copy is bounded by both the source frame and the picture.
  w = std::min({w, 1280 - sx, 1280 - dx});
  // The offsets are clamped before this, so neither difference can be negative. With sy = 600, dy
  // = 500 and h = 300 the height becomes min(300, 120, 220) = 120.
  h = std::min({h, 720 - sy, 720 - dy});
  if (w <= 0 || h <= 0) return;
  // A source row is 1280 * 4 = 5120 bytes: sx = 5, sy = 10 starts at byte 51200 + 20 = 51220.
  plat::UploadScaledPicture(m_hWnd, dx, dy, w, h, pixels + static_cast<int64_t>(sy) * 5120 + sx * 4, 5120);
}

// Mind the argument order: h stands before the source position and w comes last, unlike in
// UploadFrame.
int CDirect3D::Present(const uint8_t* pixels, int dx, int dy, int h, int sx, int sy, int w) {
  if (w == 0 || !pixels || !m_bReady) return 0;
  UploadFrame(dx, dy, w, h, sx, sy, pixels);
  return PresentRect();
}

int CDirect3D::PresentFrame(const uint8_t* pixels, int pitch, int dx, int dy, int w, int h) {
  if (w <= 0 || h <= 0 || !pixels || !m_bReady) return 0;
  int sx = 0, sy = 0;
  // A part left of or above the picture is cut off and the source start moves along: dx = -16 with
  // w = 320 becomes sx = 16, w = 304, dx = 0.
  if (dx < 0) { sx = -dx; w += dx; dx = 0; }
  if (dy < 0) { sy = -dy; h += dy; dy = 0; }
  w = std::min(w, 1280 - dx);
  h = std::min(h, 720 - dy);
  if (w > 0 && h > 0)
    plat::UploadScaledPicture(m_hWnd, dx, dy, w, h, pixels + static_cast<int64_t>(sy) * pitch + sx * 4, pitch);
  // A frame wholly outside the picture uploads nothing, yet the picture is still shown and 1
  // returned.
  return PresentRect();
}

int CDirect3D::PresentRect() {
  // The layer shows the picture at the next pump; after a lost device it uploads all of it again.
  plat::SetScaledActive(m_hWnd, true);
  return 1;
}
