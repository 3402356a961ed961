/*
 * Registers and creates the main window and routes its messages. Create stores the object's
 * address in the window's user data; WindowProc reads it back to find the hook list, and the
 * destructor clears it. Most other methods just pass m_hWnd on to the platform call, so they have
 * a window to act on only after Create has succeeded.
 */
#include "app/CWindow.h"

#include "base/globals.h"

CWindow::~CWindow() {
  // The link is cleared only while the window exists and still points to this object. WindowProc
  // then finds 0 and uses the default procedure instead of a dead object.
  if (m_hWnd && plat::IsWindow(m_hWnd) &&
      plat::GetWindowLongPtr(m_hWnd, plat::GWLP_USERDATA) == reinterpret_cast<plat::LONG_PTR>(this))
    plat::SetWindowLongPtr(m_hWnd, plat::GWLP_USERDATA, 0);
}

int CWindow::RegisterClass(const plat::CREATESTRUCT* cs) {
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.style = plat::CS_HREDRAW | plat::CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.cbClsExtra = 0;
  wc.cbWndExtra = 4;
  wc.hInstance = cs->hInstance;
  wc.hIcon = plat::LoadIcon(cs->hInstance, 131);
  wc.hIconSm = wc.hIcon;
  wc.hCursor = plat::LoadCursor(nullptr, plat::IDC_ARROW);
  wc.hbrBackground = plat::GetStockObject(plat::BLACK_BRUSH);
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = cs->lpszClass;
  return plat::RegisterClassEx(&wc) != 0 ? 1 : 0;
}

int CWindow::Create(const plat::CREATESTRUCT* cs) {
  m_cs = *cs;
  if (!RegisterClass(&m_cs)) return 1;
  // SetStyle changes the window but not this field, so CreateStyle keeps reporting the style asked
  // for at creation.
  m_nStyle = m_cs.style;
  plat::HWND h = plat::CreateWindowEx(m_cs.dwExStyle, m_cs.lpszClass, m_cs.lpszName, m_cs.style, m_cs.x, m_cs.y,
                                      m_cs.cx, m_cs.cy, m_cs.hwndParent, m_cs.hMenu, m_cs.hInstance, nullptr);
  if (!h) return 2;
  m_hWnd = h;
  g_hWnd = h;
  // Set only now: the messages of creation reach the default procedure alone.
  plat::SetWindowLongPtr(h, plat::GWLP_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  return 0;
}

plat::LONG CWindow::SetStyle(plat::LONG value) { return SetLong(plat::GWL_STYLE, value); }
plat::LONG CWindow::SetExStyle(plat::LONG value) { return SetLong(plat::GWL_EXSTYLE, value); }
plat::BOOL CWindow::IsVisible() { return plat::IsWindowVisible(m_hWnd); }
plat::LONG CWindow::SetLong(int index, plat::LONG value) { return plat::SetWindowLong(m_hWnd, index, value); }
plat::BOOL CWindow::SetPos(plat::HWND after, int x, int y, int cx, int cy, plat::UINT flags) {
  return plat::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}
plat::BOOL CWindow::SetMenu(plat::HMENU menu) { return plat::SetMenu(m_hWnd, menu); }
plat::BOOL CWindow::Show(int command) { return plat::ShowWindow(m_hWnd, command); }
plat::BOOL CWindow::SetForeground() { return plat::SetForegroundWindow(m_hWnd); }
plat::BOOL CWindow::Update() { return plat::UpdateWindow(m_hWnd); }
plat::HWND CWindow::SetFocus() { return plat::SetFocus(m_hWnd); }
plat::HWND CWindow::GetFocus() { return plat::GetFocus(); }
plat::BOOL CWindow::GetClientRect(plat::RECT* r) { return plat::GetClientRect(m_hWnd, r); }
plat::BOOL CWindow::GetWindowRect(plat::RECT* r) { return plat::GetWindowRect(m_hWnd, r); }
plat::BOOL CWindow::ClientToScreen(plat::POINT* p) { return plat::ClientToScreen(m_hWnd, p); }
plat::BOOL CWindow::ScreenToClient(plat::POINT* p) { return plat::ScreenToClient(m_hWnd, p); }

// A 1920 x 1080 screen gives 320 and 180; 1024 x 768 gives -128 and 24.
void CWindow::SetScreenSize(int width, int height) {
  m_nOffsetX = (width - 1280) / 2;
  m_nOffsetY = (height - 720) / 2;
}

plat::LRESULT CWindow::WindowProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  auto* self = reinterpret_cast<CWindow*>(plat::GetWindowLongPtr(hWnd, plat::GWLP_USERDATA));
  if (!self) return plat::DefWindowProc(hWnd, msg, wParam, lParam);
  plat::LRESULT r = self->m_cHooks.Dispatch(hWnd, msg, wParam, lParam);
  // A hook's 0 means not answered, so the default procedure runs even after a hook has acted on
  // the message. A hook that must suppress the default handling has to return non-zero.
  return r != 0 ? r : plat::DefWindowProc(hWnd, msg, wParam, lParam);
}
