/*
 * Keeps two separate things under one lock: a list of usable display modes and the surface that
 * movie frames are drawn from. Init reads the desktop's mode, filters the reported modes against
 * it into m_collected and has SortModes build m_sorted, which GetMode, FindMode and ModeCount work
 * on. CreateMovieSurface replaces the surface, and BlitToWindow shows it through the scaled
 * presenter or by a GDI copy.
 */
#include "app/CDirectDraw.h"

#include <algorithm>
#include <cstring>

#include "app/CDirect3D.h"
#include "base/error_box.h"
#include "gfx/present_hooks.h"
#include "gfx/quick_sort_u32.h"

CDirectDraw::~CDirectDraw() { ReleaseAll(); }

int CDirectDraw::Init(plat::HWND hWnd) {
  m_hWnd = hWnd;
  // Must come before the modes are collected, because OnMode compares their colour depth with
  // m_dmCurrent.
  ReadCurrentMode(&m_dmCurrent);
  for (const plat::DisplayMode& m : plat::EnumDisplayModes()) OnMode(m);
  SortModes();
  return 1;
}

void CDirectDraw::ReleaseAll() {
  ScopedLock lock(&m_cs);
  // The context goes first, since GDI does not delete a bitmap that is still selected into one.
  if (m_cMovie.dc) plat::DeleteDC(m_cMovie.dc);
  if (m_cMovie.bitmap) plat::DeleteObject(m_cMovie.bitmap);
  // With the fields null again, a second call frees nothing and BlitToWindow returns at once.
  m_cMovie = MovieSurface();
}

void CDirectDraw::ReadCurrentMode(DEVMODE* out) {
  *out = {};
  out->dmSize = 156;
  out->dmDriverExtra = 0;
  out->dmPelsWidth = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::HORZRES));
  out->dmPelsHeight = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::VERTRES));
  out->dmBitsPerPel = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::BITSPIXEL));
  out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;  // always the NT family
  out->dmDisplayFrequency = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::VREFRESH));
}

// The result reads opposite to the name: 1 means the size is still missing from the list. Only
// width and height count, so of several refresh rates for one size the first one reported stays.
// It takes no lock itself; OnMode holds it.
int CDirectDraw::HasMode(const plat::DisplayMode& m) {
  for (const plat::DisplayMode& c : m_collected)
    if (c.width == m.width && c.height == m.height) return 0;
  return 1;
}

void CDirectDraw::OnMode(const plat::DisplayMode& m) {
  ScopedLock lock(&m_cs);
  // Drops other colour depths, upright modes such as 1080 x 1920, and sizes below 1280 x 720.
  if (m.bpp != static_cast<int>(m_dmCurrent.dmBitsPerPel) || m.width < m.height || m.width < 1280 || m.height < 720)
    return;
  if (!HasMode(m)) return;
  m_collected.push_back(m);
}

void CDirectDraw::SortModes() {
  ScopedLock lock(&m_cs);
  // Each key packs the width above the height, so sorting plain integers orders by width first and
  // then by height: 1920 x 1080 becomes 0x07800438.
  std::vector<uint32_t> keys;
  for (const plat::DisplayMode& m : m_collected)
    keys.push_back((static_cast<uint32_t>(m.width & 0xFFFF) << 16) | static_cast<uint32_t>(m.height & 0xFFFF));
  // The sort takes the index of the last element, which would be -1 for an empty list.
  if (!keys.empty()) QuickSortU32(keys.data(), 0, static_cast<int>(keys.size()) - 1);
  m_sorted.clear();
  for (uint32_t k : keys)
    for (const plat::DisplayMode& m : m_collected)
      if (static_cast<uint32_t>(m.width) == (k >> 16) && static_cast<uint32_t>(m.height) == (k & 0xFFFF)) {
        m_sorted.push_back(m);
        // Sizes in m_collected are unique, so the first match is the only one and the search can
        // stop.
        break;
      }
}

// An index out of range leaves both outputs as they were, so callers should set them beforehand.
// Either pointer may be null.
void CDirectDraw::GetMode(int index, int* width, int* height) {
  ScopedLock lock(&m_cs);
  if (index < 0 || static_cast<size_t>(index) >= m_sorted.size()) return;
  if (width) *width = m_sorted[static_cast<size_t>(index)].width;
  if (height) *height = m_sorted[static_cast<size_t>(index)].height;
}

int CDirectDraw::FindMode(int width, int height) {
  ScopedLock lock(&m_cs);
  for (size_t i = 0; i < m_sorted.size(); ++i)
    if (m_sorted[i].width == width && m_sorted[i].height == height) return static_cast<int>(i);
  return -1;
}

int CDirectDraw::ModeCount() {
  ScopedLock lock(&m_cs);
  return static_cast<int>(m_sorted.size());
}

int CDirectDraw::CreateMovieSurface(int width, int height) {
  ScopedLock lock(&m_cs);
  // ReleaseAll takes m_cs again while it is held here, so the lock has to allow re-entry by the
  // same thread. The old surface is gone even if the new one fails.
  ReleaseAll();
  return CreateSurface(&m_cMovie, width, height, m_b32BitSurface);
}

int CDirectDraw::CreateSurface(MovieSurface* s, int width, int height, int bits32) {
  // The layer's surfaces are always 32-bit B, G, R, X; the flag is kept for the desktop's format.
  (void)bits32;
  plat::BITMAPINFOHEADER h = {};
  h.biSize = sizeof h;
  h.biWidth = width;
  // A negative height makes the bitmap top-down, so the first row in memory is the top one.
  h.biHeight = -height;
  h.biPlanes = 1;
  h.biBitCount = 32;
  void* bits = nullptr;
  // A width or height of 0 or less skips the creation and ends in the same error box as a real
  // failure.
  plat::HBITMAP bmp = width > 0 && height > 0 ? plat::CreateDIBSection(nullptr, &h, plat::DIB_RGB_COLORS, &bits) : nullptr;
  plat::HDC dc = bmp ? plat::CreateCompatibleDC(nullptr) : nullptr;
  if (!bmp || !dc) {
    // Only the context may have failed, in which case the bitmap has to be freed here. *s is not
    // written on this path.
    if (bmp) plat::DeleteObject(bmp);
    ShowErrorBox("CreateSurface()のエラーです。\nビデオカードドライバを最新の物に更新してください。\n"
                 "詳細は各ビデオカードまたはビデオカードドライバの製造元にお問い合わせください。");
    return 0;
  }
  plat::SelectObject(dc, bmp);
  s->dc = dc;
  s->bitmap = bmp;
  s->pixels = static_cast<uint8_t*>(bits);  // zero-filled
  s->pitch = bmp->pitch;
  s->height = height;
  s->width = width;
  return 1;
}

void CDirectDraw::BlitToWindow(plat::HDC dc, int x, int y, int w, int h) {
  ScopedLock lock(&m_cs);
  if (!m_cMovie.pixels) return;
  // Scaled full screen: the frame goes through the presenter at its own position and with its own
  // row pitch (a frame smaller than the picture is not read as a 1280 x 720 one).
  if (ScaledPresenting()) {
    // PresentFrame reads raw pixels and knows only the picture's bounds, so the size has to be cut
    // to the surface here or it would read past the end.
    w = std::min(w, m_cMovie.width);
    h = std::min(h, m_cMovie.height);
    g_cApp.m_pDirect3D->PresentFrame(m_cMovie.pixels, m_cMovie.pitch, x, y, w, h);
    return;
  }
  plat::HDC target = dc ? dc : plat::GetDC(m_hWnd);
  if (!target) return;
  BitBltToWindow(target, x, y, w, h, m_cMovie.dc);
  // Only a context obtained here is released; one passed in stays with the caller.
  if (!dc) plat::ReleaseDC(m_hWnd, target);
}
