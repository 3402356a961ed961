/*
 * Switches the window between the display modes and maps points and rectangles between the picture
 * and the client area. A switch sets g_nScreenMode first, because the restyling, the layout and
 * the mappings read it; the window is then restyled and placed, the presenter is made on demand,
 * and SyncPresentation passes the outcome to the platform layer. Drawing takes one of two ways:
 * with a ready presenter, rectangles are collected and sent by PresentDirtyRect; otherwise they
 * are copied to a device context at once.
 */
#include "app/display_mode.h"

#include <algorithm>

#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "base/error_box.h"
#include "app/object_faults.h"
#include "gfx/VirtualScreen.h"
#include "gfx/present_hooks.h"
#include "platform/clock.h"
#include "platform/display.h"

int g_nScreenMode = 0;
DEVMODE g_dmDesktop = {};
int g_nScreenWidth = 0, g_nScreenHeight = 0, g_nWindowWidth = 0, g_nWindowHeight = 0, g_nMenuHeight = 0;
plat::HMENU g_hMenu = nullptr;
void (*g_pfnSetMouseArea)(int width, int height) = nullptr;
void (*g_pfnSwapEditText)(int windowed) = nullptr;

namespace {

// WS_POPUP is among these bits, so it is set in the windowed style as well as in the full-screen
// one.
constexpr plat::LONG kWindowStyleBits =
    plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX | plat::WS_MAXIMIZEBOX;

CWindow* Win() { return g_cApp.m_pWindow; }
plat::HWND Hwnd() { return Win() ? Win()->m_hWnd : nullptr; }

void SetMouseArea(int w, int h) {
  if (g_pfnSetMouseArea) g_pfnSetMouseArea(w, h);
}

// The layer learns where the picture is (the test driver maps game coordinates through it) and
// whether it shows the scaled picture or the client framebuffer.
void SyncPresentation() {
  plat::HWND h = Hwnd();
  if (!h) return;
  bool scaled = ScaledPresenting();
  // The former state is read before it is overwritten, so that only a change between scaled and
  // copied presentation repaints the whole client area.
  bool was = plat::ScaledActive(h);
  plat::SetScaledActive(h, scaled);
  plat::SetGamePictureRect(h, PictureRect());
  if (scaled != was) plat::InvalidateRect(h, nullptr, 1);
}

void ReadMetrics() {
  g_nScreenWidth = plat::GetSystemMetrics(plat::SM_CXSCREEN);
  g_nScreenHeight = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  g_nWindowWidth = 1280 + 2 * plat::GetSystemMetrics(plat::SM_CXFIXEDFRAME);
  g_nMenuHeight = plat::GetSystemMetrics(plat::SM_CYMENU);
}

// The captioned window: the outer size of a 1280 x 720 client with a menu bar, centred, not topmost.
void PlaceWindowed(plat::LONG style) {
  plat::RECT r = {0, 0, 1280, 720};
  plat::AdjustWindowRect(&r, style, 1);
  int w = r.right - r.left, h = r.bottom - r.top;
  // A window as wide as the desktop or wider gives 1 / 2 = 0, never a negative position; a desktop
  // of 1920 and an outer width of 1286 give 634 / 2 = 317.
  int x = std::max(plat::GetSystemMetrics(plat::SM_CXSCREEN) - w, 1) / 2;
  int y = std::max(plat::GetSystemMetrics(plat::SM_CYSCREEN) - h, 1) / 2;
  Win()->SetPos(plat::HWND_NOTOPMOST, x, y, w, h, 0);
  SetMouseArea(1280, 720);
}

void FillDesktopMode(DEVMODE* dm) {
  *dm = {};
  dm->dmSize = 156;
  dm->dmPelsWidth = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::HORZRES));
  dm->dmPelsHeight = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::VERTRES));
  dm->dmBitsPerPel = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::BITSPIXEL));
  dm->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  dm->dmDisplayFrequency = static_cast<plat::DWORD>(plat::GetDeviceCaps(nullptr, plat::VREFRESH));
}

// A zero width or height marks the desktop as not captured yet.
bool DesktopModeEmpty() { return g_dmDesktop.dmPelsWidth == 0 || g_dmDesktop.dmPelsHeight == 0; }

void FinishSwitch(plat::HWND hWnd, int mode) {
  plat::DrawMenuBar(hWnd);
  if (g_pfnSwapEditText) g_pfnSwapEditText(mode == 1 ? 0 : 1);
  SyncPresentation();
}

void EnterFullScreen(plat::HWND hWnd, int mode, int showMinimised) {
  // Set before the style change, since ApplyWindowStyle chooses placement and mouse area by the
  // mode.
  g_nScreenMode = mode;
  if (DesktopModeEmpty()) CaptureDesktopMode(1, 0);
  ApplyWindowStyle(&g_cApp, kWindowStyleBits, plat::WS_POPUP);
  if (plat::IsIconic(hWnd)) plat::ShowWindow(hWnd, showMinimised);
  if (Win()) Win()->SetMenu(nullptr);
  ApplyFullScreenLayout(&g_cApp);
}

void EnterWindowed() {
  g_nScreenMode = 0;
  // Bits are cleared before others are set, so WS_POPUP, named in both arguments, ends up set.
  ApplyWindowStyle(&g_cApp, plat::WS_POPUP, kWindowStyleBits);
  if (Win()) Win()->SetMenu(g_hMenu);
}

}  // namespace

// The presenter can outlive mode 1, so the mode is tested as well as the object.
bool ScaledPresenting() { return g_nScreenMode == 1 && g_cApp.m_pDirect3D && g_cApp.m_pDirect3D->Ready(); }

plat::RECT PictureRect() {
  if (ScaledPresenting()) {
    const CDirect3D* d = g_cApp.m_pDirect3D;
    return {d->m_nDstX, d->m_nDstY, d->m_nDstX + d->m_nDstW, d->m_nDstY + d->m_nDstH};
  }
  if (g_nScreenMode != 0 && Win()) {
    int ox = Win()->GetOffsetX(), oy = Win()->GetOffsetY();
    return {ox, oy, ox + 1280, oy + 720};
  }
  return {0, 0, 1280, 720};
}

void ClientToGamePoint(plat::POINT* p) {
  if (ScaledPresenting()) {
    const CDirect3D* d = g_cApp.m_pDirect3D;
    // With the picture 1920 x 1080 at (0, 60), client (960, 600) becomes game (640, 360). Nothing
    // is clamped: client y = 0 gives -40, so callers can receive points outside the picture.
    p->x = (p->x - d->m_nDstX) * 1280 / d->m_nDstW;
    p->y = (p->y - d->m_nDstY) * 720 / d->m_nDstH;
  } else if (g_nScreenMode != 0 && Win()) {
    p->x -= Win()->GetOffsetX();
    p->y -= Win()->GetOffsetY();
  }
}

void GameToClientPoint(plat::POINT* p) {
  if (ScaledPresenting()) {
    const CDirect3D* d = g_cApp.m_pDirect3D;
    // The division truncates, so a round trip can lose a unit: at a width of 1920 and no offset,
    // game x = 1 goes to client 1 and comes back as 0.
    p->x = p->x * d->m_nDstW / 1280 + d->m_nDstX;
    p->y = p->y * d->m_nDstH / 720 + d->m_nDstY;
  } else if (g_nScreenMode != 0 && Win()) {
    p->x += Win()->GetOffsetX();
    p->y += Win()->GetOffsetY();
  }
}

void GetCursorGamePosNow(CAppBase* app, plat::POINT* out) {
  // Asks the system for the position instead of using the key manager's stored cursor; the point
  // then passes from screen to client to game coordinates, in that order.
  plat::GetCursorPos(out);
  if (app->m_pWindow) app->m_pWindow->ScreenToClient(out);
  ClientToGamePoint(out);
}

void UpdateScreenRect(int dstX, int dstY, int width, plat::HDC dc, int srcX, int srcY, int height) {
  if (ScaledPresenting()) {
    // Nothing is visible yet: the rectangle waits in m_pDrawRect until PresentDirtyRect is called
    // with a null rect.
    if (g_cApp.m_pDrawRect) g_cApp.m_pDrawRect->Add(dstX, dstY, srcX, srcY, width, height);
    return;
  }
  // A null dc selects the shared context g_hVsDC; with neither, the request is dropped.
  plat::HDC target = dc ? dc : g_hVsDC;
  if (!target) return;
  if (g_nScreenMode != 0 && Win()) {
    // The offsets move the context's origin rather than the coordinates, which the copy clamps to
    // the picture's size: on a wide desktop a rectangle right of 1280 - offset would otherwise
    // land at the clamp, and on a small one the parts left of the window would not be cut off.
    plat::POINT old;
    // The offsets are added to the origin already in the context, and old restores it afterwards,
    // so repeated calls do not add up.
    plat::SetViewportOrgEx(target, target->origin.x + Win()->GetOffsetX(), target->origin.y + Win()->GetOffsetY(), &old);
    vsPresent(srcX, srcY, srcX + width - 1, srcY + height - 1, dstX, dstY, target);
    plat::SetViewportOrgEx(target, old.x, old.y, nullptr);
    return;
  }
  vsPresent(srcX, srcY, srcX + width - 1, srcY + height - 1, dstX, dstY, target);
}

void PresentDirtyRect(const plat::RECT* rect, const uint8_t* pixels) {
  if (!ScaledPresenting()) return;
  plat::RECT dst;
  plat::RECT src;
  if (rect) {
    // A given rectangle is shown where it lies in the picture, so source and destination are the
    // same; without one, the collected area is taken and the collection emptied.
    src = dst = *rect;
  } else if (g_cApp.m_pDrawRect) {
    g_cApp.m_pDrawRect->GetAndReset(&src, &dst);
  } else {
    return;
  }
  // Rectangles may reach past the picture: left = -10 and right = 50 become 0 and 50, so the pixel
  // buffer is not addressed outside 1280 x 720.
  auto clip = [](plat::RECT r) {
    r.left = std::clamp<plat::LONG>(r.left, 0, 1280);
    r.right = std::clamp<plat::LONG>(r.right, 0, 1280);
    r.top = std::clamp<plat::LONG>(r.top, 0, 720);
    r.bottom = std::clamp<plat::LONG>(r.bottom, 0, 720);
    return r;
  };
  src = clip(src);
  dst = clip(dst);
  // Null pixels stand for the picture itself; a caller's buffer replaces it for this one call.
  const uint8_t* px = pixels ? pixels : g_pVs4Bits;
  g_cApp.m_pDirect3D->Present(px, dst.left, dst.top, dst.bottom - dst.top, src.left, src.top, dst.right - dst.left);
}

void BitBltToWindow(plat::HDC dst, int x, int y, int w, int h, plat::HDC src) {
  if (ScaledPresenting() || !dst) return;
  if (g_nScreenMode != 0 && Win()) {
    x += Win()->GetOffsetX();
    y += Win()->GetOffsetY();
  }
  plat::BitBlt(dst, x, y, w, h, src, 0, 0, plat::SRCCOPY);
}

void PaintBorders(CAppBase* app, plat::HDC dc) {
  if (!dc || g_nScreenMode == 0 || !app->m_pWindow) return;
  // The whole client area outside the picture, in up to four bands: on some desktops (1920 x 1200
  // in mode 1, any size with both offsets in mode 2) one pair of bands would leave parts uncovered.
  plat::RECT c;
  app->m_pWindow->GetClientRect(&c);
  plat::RECT p = PictureRect();
  // A picture edge beyond the client area is pulled back to it, so the band on that side becomes
  // empty and is skipped below.
  p.left = std::clamp(p.left, c.left, c.right);
  p.right = std::clamp(p.right, c.left, c.right);
  p.top = std::clamp(p.top, c.top, c.bottom);
  p.bottom = std::clamp(p.bottom, c.top, c.bottom);
  plat::HGDIOBJ black = plat::GetStockObject(plat::BLACK_BRUSH);
  // For a 1920 x 1080 client and a picture at (320, 180), the upper and lower bands cover y 0 to
  // 180 and 900 to 1080 at full width; the side bands cover x 0 to 320 and 1600 to 1920 between
  // them, without overlap.
  const plat::RECT bands[] = {{c.left, c.top, c.right, p.top},
                              {c.left, p.bottom, c.right, c.bottom},
                              {c.left, p.top, p.left, p.bottom},
                              {p.right, p.top, c.right, p.bottom}};
  plat::POINT old;
  // The bands are in client coordinates, so the caller's origin is set aside while they are
  // filled.
  plat::SetViewportOrgEx(dc, 0, 0, &old);
  for (const plat::RECT& b : bands)
    if (b.left < b.right && b.top < b.bottom) plat::FillRect(dc, &b, black);
  plat::SetViewportOrgEx(dc, old.x, old.y, nullptr);
}

void CenterMainWindow(const plat::CREATESTRUCT* cs) {
  if (!Win()) return;
  // Without creation parameters the style comes from the window object.
  PlaceWindowed(cs ? cs->style : Win()->CreateStyle());
  SyncPresentation();
}

int ApplyWindowStyle(CAppBase* app, plat::LONG clearBits, plat::LONG setBits) {
  CWindow* w = app->m_pWindow;
  if (!w) return 0;
  plat::LONG cur = plat::GetWindowLong(w->m_hWnd, plat::GWL_STYLE);
  plat::LONG style = (cur & ~clearBits) | setBits;
  // An unchanged style skips the placement too; ReapplyWindowLayout places the window regardless.
  if (style == cur) return 0;
  plat::Sleep(500);
  w->SetStyle(style);
  ReadMetrics();
  w->SetScreenSize(g_nScreenWidth, g_nScreenHeight);
  if (g_nScreenMode == 0) {
    PlaceWindowed(style);
  } else {
    g_nWindowHeight = 720 + 2 * plat::GetSystemMetrics(plat::SM_CYFIXEDFRAME);
    w->SetPos(plat::HWND_TOPMOST, 0, 0, g_nScreenWidth, g_nScreenHeight, 0);
    // Mode 2 counts the margins on both sides: an offset of 320 gives 1280 + 640 = 1920.
    if (g_nScreenMode == 1)
      SetMouseArea(g_nScreenWidth, g_nScreenHeight);
    else
      SetMouseArea(1280 + 2 * w->GetOffsetX(), 720 + 2 * w->GetOffsetY());
  }
  SyncPresentation();
  return 1;
}

void ReapplyWindowLayout(CAppBase* app) {
  if (!app->m_pWindow) return;
  PlaceWindowed(plat::GetWindowLong(app->m_pWindow->m_hWnd, plat::GWL_STYLE));
  SyncPresentation();
}

int ApplyFullScreenLayout(CAppBase* app) {
  CWindow* w = app->m_pWindow;
  if (!w) return 0;
  int sw = plat::GetSystemMetrics(plat::SM_CXSCREEN), sh = plat::GetSystemMetrics(plat::SM_CYSCREEN);
  // The presenter is made at the first entry into mode 1 and kept on return to the window, so
  // later entries reuse it.
  if (g_nScreenMode == 1 && !app->m_pDirect3D) {
    app->m_pDirect3D = NewAppObject<CDirect3D>(AppObject::kDirect3D);
    if (!app->m_pDirect3D) {
      // Tried again at the next entry into scaled full screen.
      ShowErrorBox("Direct3D インターフェースクラスの作成に失敗しました。");
      // The layer is told even on failure, because mode 1 then shows the picture unscaled at the
      // offsets.
      SyncPresentation();
      return 0;
    }
    if (!app->m_pDirect3D->Init(w->m_hWnd, sw, sh)) {
      ShowErrorBox("Direct3D インターフェースの作成に失敗しました。");
      SyncPresentation();
      return 0;
    }
  }
  // Done here as well as in ApplyWindowStyle, which moves nothing when the style was already
  // right.
  if (g_nScreenMode == 1 || g_nScreenMode == 2) plat::MoveWindow(w->m_hWnd, 0, 0, sw, sh, 1);
  SyncPresentation();
  return 1;
}

int CaptureDesktopMode(int flag, int) {
  // The first capture is kept: once the size is filled in, further calls change nothing.
  if (flag != 0 && DesktopModeEmpty()) FillDesktopMode(&g_dmDesktop);
  return 0;
}

int ResyncDesktopMode(int index) {
  CDirectDraw* dd = g_cApp.m_pDirectDraw;
  if (!dd) return 0;
  int cw = plat::GetDeviceCaps(nullptr, plat::HORZRES), ch = plat::GetDeviceCaps(nullptr, plat::VERTRES);
  // The desktop already matches the requested entry, so the window is left where it is.
  if (dd->FindMode(cw, ch) == index) return 1;
  int w = 0, h = 0;
  dd->GetMode(index, &w, &h);
  if (w != 0 && CaptureDesktopMode(w, h) == -1) return 0;
  ReapplyWindowLayout(&g_cApp);
  return 1;
}

void SetScreenMode(plat::HWND hWnd, int mode, int) {
  if (mode == 0) {
    if (g_nScreenMode == 0) return;
    // Cleared before ResyncDesktopMode, whose window placement ends in SyncPresentation and must
    // see window mode.
    g_nScreenMode = 0;
    if (g_cApp.m_pDirectDraw) {
      int index = g_cApp.m_pDirectDraw->FindMode(static_cast<int>(g_dmDesktop.dmPelsWidth),
                                                 static_cast<int>(g_dmDesktop.dmPelsHeight));
      if (index >= 0) ResyncDesktopMode(index);
    }
    EnterWindowed();
    FinishSwitch(hWnd, 0);
    return;
  }
  if (mode != 1 && mode != 2) return;  // no such mode
  if (g_nScreenMode == mode) return;
  if (g_nScreenMode != 0) {
    // The recursion is one level deep, as mode 0 returns from its own branch; it leaves
    // g_nScreenMode at 0 for the entry below.
    SetScreenMode(hWnd, 0, 0);  // between the full-screen modes through the window
    plat::Sleep(100);
  }
  EnterFullScreen(hWnd, mode, plat::SW_MAXIMIZE);
  FinishSwitch(hWnd, mode);
}

// Unlike SetScreenMode, this goes straight from one full-screen mode to the other and does not
// consult the DirectDraw mode list.
void SwitchScreenMode(plat::HWND hWnd, int mode) {
  if (mode == 0) {
    if (g_nScreenMode == 0) return;
    EnterWindowed();
    FinishSwitch(hWnd, 0);
    return;
  }
  if ((mode != 1 && mode != 2) || g_nScreenMode == mode) return;
  EnterFullScreen(hWnd, mode, plat::SW_SHOWNORMAL);
  FinishSwitch(hWnd, mode);
}

// g_nScreenMode must already hold the stored mode: it is read by the calls below but not set here.
void EnterStartupFullScreen(CAppBase* app) {
  CaptureDesktopMode(1, 0);
  ApplyWindowStyle(app, plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX, plat::WS_POPUP);
  ApplyFullScreenLayout(app);
  if (app->m_pWindow) app->m_pWindow->SetMenu(nullptr);
  SyncPresentation();
}

void PaintMainWindow(plat::HWND hWnd) {
  plat::PAINTSTRUCT ps;
  plat::HDC dc = plat::BeginPaint(hWnd, &ps);
  // With a ready presenter this only collects the full rectangle, and PresentDirtyRect at the end
  // sends it; otherwise the copy happens here and that last call returns at once.
  UpdateScreenRect(0, 0, 1280, dc, 0, 0, 720);
  PaintBorders(&g_cApp, dc);
  plat::EndPaint(hWnd, &ps);
  PresentDirtyRect(nullptr, nullptr);
}
