/*
 * Carries window messages to registered hooks. Create registers WindowProc and stores the CWindow
 * in the window's user data; WindowProc recovers it there and has Dispatch offer the message to
 * the hooks, and DefWindowProc answers whatever they leave at zero. Create also sets g_hWnd, which
 * CenterMainWindow moves, so it must run first. The mode, menu and IME functions are empty.
 */
#include "app/shell_standins.h"

#include "app/CKeyManager.h"
#include "app/globals.h"
#include "platform/fault.h"
#include "platform/gdi.h"

void CWinHookList::Add(IWinHook* hook) {
  ScopedLock lock(&m_cs);
  m_hooks.push_back(hook);
}

void CWinHookList::Remove(IWinHook* hook) {
  ScopedLock lock(&m_cs);
  m_hooks.remove(hook);
}

void CWinHookList::Clear() {
  ScopedLock lock(&m_cs);
  m_hooks.clear();
}

plat::LRESULT CWinHookList::Dispatch(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  ScopedLock lock(&m_cs);
  // Hooks run in the order added, under the lock; the first nonzero result ends the walk, so later
  // hooks never see that message.
  for (auto it = m_hooks.begin(); it != m_hooks.end(); ++it)
    if (plat::LRESULT r = (*it)->OnMessage(hWnd, msg, wParam, lParam)) return r;
  return 0;
}

CWindow::~CWindow() {
  // Cleared only while the user data still names this object, so WindowProc cannot reach a
  // destroyed CWindow and another object's link survives.
  if (plat::IsWindow(m_hWnd) && plat::GetWindowLongPtr(m_hWnd, plat::GWL_USERDATA) == reinterpret_cast<plat::LONG_PTR>(this))
    plat::SetWindowLongPtr(m_hWnd, plat::GWL_USERDATA, 0);
}

int CWindow::Create(const plat::CREATESTRUCT* params) {
  m_cs = *params;
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.cbWndExtra = 4;
  wc.hInstance = m_cs.hInstance;
  wc.hbrBackground = plat::GetStockObject(plat::BLACK_BRUSH);
  wc.lpszClassName = m_cs.lpszClass;
  if (!plat::RegisterClassEx(&wc)) return 1;
  m_hWnd = plat::CreateWindowEx(m_cs.dwExStyle, m_cs.lpszClass, m_cs.lpszName, m_cs.style, m_cs.x, m_cs.y, m_cs.cx,
                                m_cs.cy, m_cs.hwndParent, m_cs.hMenu, m_cs.hInstance, nullptr);
  if (!m_hWnd) return 2;
  g_hWnd = m_hWnd;
  // Until this link exists WindowProc finds no object, so messages arriving during creation skip
  // the hooks and go to DefWindowProc.
  plat::SetWindowLongPtr(m_hWnd, plat::GWL_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  return 0;
}

plat::LRESULT CWindow::WindowProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = reinterpret_cast<CWindow*>(plat::GetWindowLongPtr(hWnd, plat::GWL_USERDATA));
  if (self)
    if (plat::LRESULT r = self->m_cHookList.Dispatch(hWnd, msg, wParam, lParam)) return r;
  return plat::DefWindowProc(hWnd, msg, wParam, lParam);
}

int CDirectDraw::Init(plat::HWND) {
  if (plat::FaultActive(plat::Fault::kDisplay)) return 0;
  m_bReady = 1;
  return 1;
}

void CenterMainWindow(const plat::CREATESTRUCT* params, CKeyManager* keyManager) {
  plat::RECT r{0, 0, 1280, 720};
  plat::AdjustWindowRect(&r, params->style, 1);
  int w = r.right - r.left, h = r.bottom - r.top;
  int dx = plat::GetSystemMetrics(plat::SM_CXSCREEN) - w, dy = plat::GetSystemMetrics(plat::SM_CYSCREEN) - h;
  // A desktop no larger than the window gives 1, and 1 / 2 is 0, so the window starts at the edge;
  // a spare width of 624 gives x 312.
  if (dx < 1) dx = 1;
  if (dy < 1) dy = 1;
  plat::SetWindowPos(g_hWnd, plat::HWND_NOTOPMOST, dx / 2, dy / 2, w, h, 0);
  if (keyManager) {
    keyManager->m_nAreaW = 1280;
    keyManager->m_nAreaH = 720;
  }
}

void SetScreenMode(plat::HWND, int, int) {}
void SwitchScreenMode(plat::HWND, int) {}
void EnterFullScreenAtStart(plat::HWND) {}
void EnterScaledFullScreen(plat::HWND) {}
void EnableMenuCommand(int, int) {}
void CheckMenuCommand(int, int) {}
void EnableIme(plat::HWND, int) {}

void PaintMainWindow(plat::HWND hWnd) {
  plat::PAINTSTRUCT ps;
  plat::HDC dc = plat::BeginPaint(hWnd, &ps);
  plat::FillRect(dc, &ps.rcPaint, plat::GetStockObject(plat::BLACK_BRUSH));
  plat::EndPaint(hWnd, &ps);
}
