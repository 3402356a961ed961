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
#include "tests/support/display_objects.h"

namespace zor_test {

class PaintHook : public IWinHook {
 public:
  plat::LRESULT OnMessage(plat::HWND h, plat::UINT msg, plat::WPARAM, plat::LPARAM) override {
    if (msg != plat::WM_PAINT) return 0;
    PaintMainWindow(h);
    return 1;
  }
};

class DisplayFixture : public ::testing::Test {
 protected:
  void Open(int w, int h) {
    hwnd = OpenDisplayObjects(w, h, &paint, &windowDC);
    ASSERT_NE(hwnd, nullptr);
    Pump();
  }
  void TearDown() override {
    CloseDisplayObjects(hwnd, windowDC);
    hwnd = nullptr;
    windowDC = nullptr;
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
