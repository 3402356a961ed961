#pragma once
// A main window with the display objects of the application object, on a headless desktop of a
// given size, whose WM_PAINT repaints the picture as the game object does.
#include <gtest/gtest.h>

#include <vector>

#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "gfx/present_hooks.h"
#include "gfx/VirtualScreen.h"
#include "platform/headless/driver.h"

namespace zor_test {

class PaintHook : public IWinHook {
 public:
  plat::LRESULT OnMessage(plat::HWND h, plat::UINT msg, plat::WPARAM, plat::LPARAM) override {
    if (msg != plat::WM_PAINT) return 0;
    PaintMainWindow(h);
    return 1;
  }
};

inline void ResetDisplayGlobals() {
  g_nScreenMode = 0;
  g_dmDesktop = {};
  g_pfnSetMouseArea = nullptr;
  g_pfnSwapEditText = nullptr;
  g_hMenu = nullptr;
}

class DisplayFixture : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    ResetDisplayGlobals();
    plat::headless::SetDesktop(w, h);
    g_cApp.m_pWindow = new CWindow;
    plat::CREATESTRUCT cs = {};
    cs.cx = 1280;
    cs.cy = 720;
    cs.style = plat::WS_POPUP | plat::WS_CLIPCHILDREN | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX |
               plat::WS_MAXIMIZEBOX;
    cs.lpszName = "Halvenmoor";
    cs.lpszClass = "ZOR";
    cs.dwExStyle = plat::WS_EX_TOPMOST;
    ASSERT_EQ(g_cApp.m_pWindow->Create(&cs), 0);
    hwnd = g_cApp.m_pWindow->m_hWnd;
    g_cApp.m_pWindow->Hooks().Add(&paint);
    CenterMainWindow(&cs);
    g_cApp.m_pDirectDraw = new CDirectDraw;
    ASSERT_EQ(g_cApp.m_pDirectDraw->Init(hwnd), 1);
    g_cApp.m_pDrawRect = new CFrameDrawRect;
    windowDC = plat::GetDC(hwnd);
    vsInitScreens(windowDC, hwnd);
    g_cApp.m_pWindow->Show(plat::SW_SHOW);
    Pump();
  }
  void TearDown() override {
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
  // Dispatches what is queued (paints included) and presents.
  void Pump() {
    plat::MSG m;
    for (int i = 0; i < 100 && plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE); ++i)
      if (m.message != plat::WM_QUIT) plat::DispatchMessage(&m);
  }
  plat::HWND hwnd = nullptr;
  plat::HDC windowDC = nullptr;
  PaintHook paint;
};

}  // namespace zor_test
