/*
 * Wraps a Win32 "edit" control with a font and an input method object of its own. Create builds
 * the control through CChildWnd, hides it, then makes the font and the CIMEObj. From then on the
 * control's messages reach WndProc, which hands some keys to the parent, lets the CIMEObj look at
 * the rest and passes them on to the base class. m_pIME may be null before and after that span, so
 * WndProc tests it before use.
 */
#include "app/CChildEditWnd.h"

#include <cstring>
#include <new>

#include "app/app_base.h"
#include "base/error_box.h"
#include "platform/edit.h"
#include "platform/ime.h"

CChildEditWnd::~CChildEditWnd() {
  if (m_hFont) plat::DeleteObject(m_hFont);
  delete m_pIME;
  m_pIME = nullptr;
}

void CChildEditWnd::Destroy() {
  // The pointer is cleared after the delete because the destructor deletes it again, which is
  // harmless on null.
  delete m_pIME;
  m_pIME = nullptr;
  CChildWnd::Destroy();
}

int CChildEditWnd::Create(plat::HWND parent, int x, int y, int cx, int cy, int id) {
  plat::CREATESTRUCT cs = {};
  cs.hInstance = g_cApp.m_hInstance;
  // For a child window Win32 reads the menu field as the control's id.
  cs.hMenu = reinterpret_cast<plat::HMENU>(static_cast<uintptr_t>(id));
  cs.hwndParent = parent;
  cs.x = x;
  cs.y = y;
  cs.cx = cx;
  cs.cy = cy;
  cs.style = plat::WS_CHILD | static_cast<plat::LONG>(plat::WS_TABSTOP);
  cs.lpszClass = "edit";
  // The base class reports success as 0, while this overload reports it as 1, so the test must not
  // be turned round.
  if (CChildWnd::Create(parent, &cs) != 0) return 0;
  // The style has no WS_VISIBLE, so the control starts hidden anyway; this call is what disables
  // it.
  Show(plat::SW_HIDE);
  if (!m_hFont) {
    plat::LOGFONTA lf = {};
    // The font is 4 pixels lower than the field: cy = 24 gives a height of 20.
    lf.lfHeight = cy - 4;
    lf.lfWeight = plat::FW_BOLD;
    lf.lfCharSet = plat::SHIFTJIS_CHARSET;
    std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
    m_hFont = plat::CreateFontIndirectA(&lf);
    plat::SendMessage(m_hWnd, plat::WM_SETFONT, reinterpret_cast<plat::WPARAM>(m_hFont), 1);
  }
  plat::SendMessage(m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>(""));
  // The nothrow form returns null on failure, which the test below relies on.
  m_pIME = new (std::nothrow) CIMEObj;
  if (!m_pIME) {
    ShowErrorBox("IME Class の作成に失敗しました");
    return 0;
  }
  if (!m_pIME->Init(m_hWnd)) {
    ShowErrorBox("IME Class の初期化に失敗しました。");
    return 0;
  }
  return 1;
}

void CChildEditWnd::Show(int show) {
  if (!m_hWnd) return;
  if (show == plat::SW_HIDE) plat::SendMessage(m_hWnd, plat::WM_SETTEXT, 0, reinterpret_cast<plat::LPARAM>(""));
  plat::ShowWindow(m_hWnd, show);
  // Enabling comes before the focus loop because a disabled window cannot take the keyboard focus.
  Enable(show != plat::SW_HIDE ? 1 : 0);
  if (show == plat::SW_HIDE) return;
  for (int i = 0; i < kFocusRetries && plat::GetFocus() != m_hWnd; ++i) plat::SetFocus(m_hWnd);
}

plat::LRESULT CChildEditWnd::WndProc(plat::HWND h, plat::UINT msg, plat::WPARAM wp, plat::LPARAM lp) {
  // Read before the CIMEObj sees the message, so that the test after OnMessage can tell that this
  // very message ended a composition (1 before, 0 after) and repaint the field.
  int wasComposing = m_pIME ? m_pIME->IsComposing() : 0;
  switch (msg) {
    case plat::WM_SETFOCUS:
      plat::WINNLSEnableIME(h, 1);
      break;
    case plat::WM_KILLFOCUS:
      plat::WINNLSEnableIME(m_hParent, 0);
      break;
    case plat::WM_KEYDOWN:
      if (wp == plat::VK_TAB || wp == plat::VK_RETURN) {
        // Posted, not sent, so the parent handles the key later from its queue and not inside this
        // procedure.
        plat::PostMessage(m_hParent, plat::WM_KEYDOWN, wp, lp);
        return 0;  // the field never sees Tab or Return
      }
      break;
    case plat::WM_SYSKEYDOWN:
      plat::PostMessage(m_hParent, msg, wp, lp);
      return 0;
  }
  plat::LRESULT r = m_pIME ? m_pIME->OnMessage(h, msg, wp, lp) : 0;
  if (wasComposing && m_pIME && !m_pIME->IsComposing()) plat::InvalidateRect(h, nullptr, 0);
  if (r) return 0;
  return CChildWnd::WndProc(h, msg, wp, lp);
}
