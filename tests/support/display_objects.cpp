/*
 * Sets up and takes down the display part of the global g_cApp on a headless desktop. The window
 * comes first, because the display object, the device context and the virtual screens are all made
 * from its handle. Each successful open needs a close with the same handles before the next open,
 * which would otherwise overwrite the pointers that g_cApp owns.
 */
#include "tests/support/display_objects.h"

#include "app/CDirect3D.h"
#include "app/app_base.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "gfx/VirtualScreen.h"
#include "platform/headless/driver.h"

namespace zor_test {

void ResetDisplayGlobals() {
  g_nScreenMode = 0;
  g_dmDesktop = {};
  g_pfnSetMouseArea = nullptr;
  g_pfnSwapEditText = nullptr;
  g_hMenu = nullptr;
}

plat::HWND OpenDisplayObjects(int w, int h, IWinHook* hook, plat::HDC* windowDC) {
  ResetDisplayGlobals();
  plat::headless::SetDesktop(w, h);
  g_cApp.m_pWindow = new CWindow;
  plat::CREATESTRUCT cs = MainWindowCreateParams(nullptr, nullptr);
  // On failure *windowDC stays unwritten, so the caller should not read it after a null return.
  if (g_cApp.m_pWindow->Create(&cs) != 0) return nullptr;
  plat::HWND hwnd = g_cApp.m_pWindow->m_hWnd;
  // Added after Create, so the hook is not yet in place during the window's creation.
  if (hook) g_cApp.m_pWindow->Hooks().Add(hook);
  CenterMainWindow(&cs);
  g_cApp.m_pDirectDraw = new CDirectDraw;
  g_cApp.m_pDirectDraw->Init(hwnd);
  g_cApp.m_pDrawRect = new CFrameDrawRect;
  *windowDC = plat::GetDC(hwnd);
  vsInitScreens(*windowDC, hwnd);
  g_cApp.m_pWindow->Show(plat::SW_SHOW);
  return hwnd;
}

void CloseDisplayObjects(plat::HWND hwnd, plat::HDC windowDC) {
  // The screens were made from the context, so they end before it is released.
  vsTermScreens();
  if (windowDC) plat::ReleaseDC(hwnd, windowDC);
  delete g_cApp.m_pDirect3D;
  delete g_cApp.m_pDirectDraw;
  delete g_cApp.m_pDrawRect;
  delete g_cApp.m_pWindow;
  g_cApp.m_pDirect3D = nullptr;
  g_cApp.m_pDirectDraw = nullptr;
  g_cApp.m_pDrawRect = nullptr;
  g_cApp.m_pWindow = nullptr;
  ResetDisplayGlobals();
}

}  // namespace zor_test
