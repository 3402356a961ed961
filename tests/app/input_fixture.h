/*
 * Lets tests work in client coordinates while the platform cursor lives in screen coordinates; the
 * helpers convert through the window handle, so the window must be made first.
 */
#pragma once
// A shown 1280 x 720 window for the input tests, and helpers to place the cursor in its client.
#include "platform/input.h"
#include "platform/window.h"

namespace zor_test {

inline plat::HWND MakeInputWindow() {
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = "ZORTEST";
  plat::RegisterClassEx(&wc);
  // Only its address matters: it gives the window a non-null instance, without which
  // CKeyManager::Init fails.
  static int instance;
  plat::LONG style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU;
  plat::RECT r{0, 0, 1280, 720};
  // Grows the client rectangle to the outer one, so the size must be taken as right - left and
  // bottom - top.
  plat::AdjustWindowRect(&r, style, 0);
  plat::HWND h = plat::CreateWindowEx(0, "ZORTEST", "t", style, 100, 50, r.right - r.left, r.bottom - r.top, nullptr,
                                      nullptr, &instance, nullptr);
  plat::ShowWindow(h, plat::SW_SHOW);
  plat::SetForegroundWindow(h);
  plat::SetFocus(h);
  return h;
}

inline void PutCursorInClient(plat::HWND h, int x, int y) {
  plat::POINT p{x, y};
  plat::ClientToScreen(h, &p);
  plat::input::SetCursorScreen(p.x, p.y);
}

inline plat::POINT CursorInClient(plat::HWND h) {
  plat::POINT p{0, 0};
  plat::GetCursorPos(&p);
  plat::ScreenToClient(h, &p);
  return p;
}

}  // namespace zor_test
