/*
 * Makes a Win32 control and routes its messages through a C++ object. Create stores the object in
 * the control's user data and swaps the window procedure; StaticWndProc then finds the object and
 * calls its virtual WndProc, which ends in the control's previous procedure. Destroy and the
 * destructor undo the swap before they destroy the window. The other methods are thin calls on
 * m_hWnd, so they need a successful Create first.
 */
#include "app/CChildWnd.h"

namespace {
// The control gets its own procedure back first, so that it sees its destruction and frees
// what it holds.
void Unsubclass(plat::HWND h, plat::WNDPROC prev) {
  // Windows destroys child windows along with their parent, so the stored handle may already be
  // dead; there is nothing to restore then.
  if (!plat::IsWindow(h)) return;
  plat::SetWindowLongPtr(h, plat::GWL_USERDATA, 0);
  if (prev) plat::SetWindowLongPtr(h, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(prev));
}
}  // namespace

// The derived part of the object is already gone here, so the control must be unhooked before
// DestroyWindow sends its last messages, or they would reach a half-destroyed object.
CChildWnd::~CChildWnd() {
  if (m_hWnd) {
    Unsubclass(m_hWnd, m_pPrevProc);
    plat::DestroyWindow(m_hWnd);
  }
}

void CChildWnd::Destroy() {
  if (m_hWnd) {
    Unsubclass(m_hWnd, m_pPrevProc);
    plat::DestroyWindow(m_hWnd);
  }
  // A null handle keeps the destructor from destroying the control a second time.
  m_hWnd = nullptr;
}

int CChildWnd::Create(plat::HWND parent, const plat::CREATESTRUCT* params) {
  m_hParent = parent;
  // The copy keeps the position and size asked for at creation, which GetCreatePos and
  // GetCreateSize return later.
  m_cs = *params;
  m_nStyle = params->style;
  m_hWnd = plat::CreateWindowEx(m_cs.dwExStyle, m_cs.lpszClass, m_cs.lpszName, m_cs.style, m_cs.x, m_cs.y, m_cs.cx,
                                m_cs.cy, m_cs.hwndParent, m_cs.hMenu, m_cs.hInstance, nullptr);
  if (!m_hWnd) return 2;
  // The user data is set before the procedure is swapped, so StaticWndProc finds the object from
  // its first message on. Messages sent during CreateWindowEx go to the control's own procedure
  // and never reach WndProc.
  plat::SetWindowLongPtr(m_hWnd, plat::GWL_USERDATA, reinterpret_cast<plat::LONG_PTR>(this));
  // Must be read before the swap: afterwards it would yield StaticWndProc itself, and WndProc
  // would call itself without end.
  m_pPrevProc = reinterpret_cast<plat::WNDPROC>(plat::GetWindowLongPtr(m_hWnd, plat::GWLP_WNDPROC));
  plat::SetWindowLongPtr(m_hWnd, plat::GWLP_WNDPROC, reinterpret_cast<plat::LONG_PTR>(&CChildWnd::StaticWndProc));
  return 0;
}

// Replaces the whole style word, so a caller that wants to change one flag must pass the others as
// well. m_nStyle keeps the value from Create.
void CChildWnd::SetStyle(plat::LONG value) { SetLong(plat::GWL_STYLE, value); }
void CChildWnd::SetExStyle(plat::LONG value) { SetLong(plat::GWL_EXSTYLE, value); }
int CChildWnd::IsVisible() { return plat::IsWindowVisible(m_hWnd); }
plat::LONG CChildWnd::SetLong(int index, plat::LONG value) { return plat::SetWindowLong(m_hWnd, index, value); }

int CChildWnd::SetPos(plat::HWND after, int x, int y, int cx, int cy, plat::UINT flags) {
  return plat::SetWindowPos(m_hWnd, after, x, y, cx, cy, flags);
}

void CChildWnd::Show(int show) {
  plat::ShowWindow(m_hWnd, show);
  Enable(show != plat::SW_HIDE ? 1 : 0);
}

void CChildWnd::SetForeground() { plat::SetForegroundWindow(m_hWnd); }
void CChildWnd::Update() { plat::UpdateWindow(m_hWnd); }
void CChildWnd::SetFocus() { plat::SetFocus(m_hWnd); }
plat::HWND CChildWnd::GetFocus() { return plat::GetFocus(); }
// Without the handle test, a missing control would count as focused whenever no window has the
// focus, since both sides would be null.
int CChildWnd::HasFocus() { return m_hWnd && plat::GetFocus() == m_hWnd ? 1 : 0; }
int CChildWnd::GetClientRect(plat::RECT* r) { return plat::GetClientRect(m_hWnd, r); }
int CChildWnd::GetWindowRect(plat::RECT* r) { return plat::GetWindowRect(m_hWnd, r); }
int CChildWnd::ClientToScreen(plat::POINT* p) { return plat::ClientToScreen(m_hWnd, p); }
int CChildWnd::ScreenToClient(plat::POINT* p) { return plat::ScreenToClient(m_hWnd, p); }
int CChildWnd::Enable(int enable) { return plat::EnableWindow(m_hWnd, enable); }
int CChildWnd::Move(int x, int y, int cx, int cy, int repaint) { return plat::MoveWindow(m_hWnd, x, y, cx, cy, repaint); }
void CChildWnd::GetCreatePos(plat::POINT* out) { *out = {m_cs.x, m_cs.y}; }
void CChildWnd::GetCreateSize(plat::SIZE* out) { *out = {m_cs.cx, m_cs.cy}; }

// Overrides end here for messages they do not consume. CallWindowProc is needed because the stored
// value may be a handle for ANSI/Unicode conversion and not a plain function address.
plat::LRESULT CChildWnd::WndProc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  return plat::CallWindowProc(m_pPrevProc, h, msg, wp, lp);
}

plat::LRESULT CChildWnd::StaticWndProc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  auto* self = reinterpret_cast<CChildWnd*>(plat::GetWindowLongPtr(h, plat::GWL_USERDATA));
  if (self) return self->WndProc(h, msg, wp, lp);
  // Reached when the user data is empty, as it is once Unsubclass has cleared it.
  return plat::DefWindowProc(h, msg, wp, lp);
}
