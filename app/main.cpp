// The program's entry point. Until the game object exists it opens the main window on a black
// picture and ends when the window is closed.
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/headless/driver.h"
#include "platform/layer.h"
#include "platform/process.h"
#include "platform/window.h"

namespace {

plat::LRESULT MainProc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  switch (msg) {
    case plat::WM_DESTROY:
      plat::PostQuitMessage(0);
      return 0;
    case plat::WM_PAINT: {
      plat::PAINTSTRUCT ps;
      plat::HDC dc = plat::BeginPaint(h, &ps);
      plat::FillRect(dc, &ps.rcPaint, plat::GetStockObject(plat::BLACK_BRUSH));
      plat::EndPaint(h, &ps);
      return 0;
    }
  }
  return plat::DefWindowProc(h, msg, wp, lp);
}

}  // namespace

int main(int argc, char** argv) {
  plat::SelectBackendFromEnvironment();
  plat::SetArgv0(argc > 0 ? argv[0] : nullptr);
  if (!plat::headless::ConfigureFromEnvironment()) return plat::headless::FinishRun(2);
  if (!plat::AcquireInstanceLock(plat::InstanceLockName("_Z_O_R_1_7_"))) return plat::headless::FinishRun(0);

  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = MainProc;
  wc.hbrBackground = plat::GetStockObject(plat::BLACK_BRUSH);
  wc.lpszClassName = "ZOR";
  if (!plat::RegisterClassEx(&wc)) return plat::headless::FinishRun(1);
  plat::LONG style = plat::WS_POPUP | plat::WS_CAPTION | plat::WS_SYSMENU | plat::WS_MINIMIZEBOX;
  plat::RECT r = {0, 0, 1280, 720};
  plat::AdjustWindowRect(&r, style, 0);
  int w = r.right - r.left, h = r.bottom - r.top;
  int x = (plat::GetSystemMetrics(plat::SM_CXSCREEN) - w) / 2, y = (plat::GetSystemMetrics(plat::SM_CYSCREEN) - h) / 2;
  plat::HWND hwnd = plat::CreateWindowEx(0, "ZOR", "Halvenmoor", style, x < 0 ? 0 : x, y < 0 ? 0 : y, w, h, nullptr,
                                         nullptr, nullptr, nullptr);
  if (!hwnd) return plat::headless::FinishRun(1);
  plat::ShowWindow(hwnd, plat::SW_SHOW);
  plat::UpdateWindow(hwnd);
  for (;;) {
    plat::MSG m;
    if (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
      if (m.message == plat::WM_QUIT) break;
      plat::DispatchMessage(&m);
    }
    plat::Sleep(plat::GetActiveWindow() ? 1 : 30);
  }
  plat::ShutdownLayer();
  return plat::headless::FinishRun(0);
}
