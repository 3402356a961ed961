/*
 * Sets up the input method for one control and tracks whether a composition is running. Init opens
 * the method and sets its font; after that OnMessage watches the control's messages and keeps
 * m_bComposing, which the owner reads through IsComposing. It returns 0 for all messages, so it
 * observes them without consuming any.
 */
#include "app/CIMEObj.h"

#include <cstring>

#include "platform/ime.h"
#include "platform/window.h"

CIMEObj::CIMEObj() = default;

int CIMEObj::Init(plat::HWND control) {
  m_hWnd = control;
  plat::HIMC imc = plat::ImmGetContext(control);
  plat::ImmSetOpenStatus(imc, 1);
  // Each context taken with ImmGetContext has to be given back with the same window.
  plat::ImmReleaseContext(control, imc);
  plat::LOGFONTA lf = {};
  lf.lfHeight = 16;
  lf.lfWeight = plat::FW_NORMAL;
  lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  std::strcpy(lf.lfFaceName, "ＭＳ ゴシック");
  imc = plat::ImmGetContext(control);
  plat::ImmSetCompositionFontA(imc, &lf);
  plat::ImmReleaseContext(control, imc);
  return 1;
}

void CIMEObj::OnActivate(plat::HWND hWnd, plat::WPARAM wParam) {
  // The low word holds the kind of activation and the high word the minimized state, so comparing
  // the whole wParam would fail for a minimized window.
  plat::WORD how = plat::LOWORD(wParam);
  if (how == plat::WA_ACTIVE || how == plat::WA_CLICKACTIVE)
    plat::PostMessage(hWnd, plat::WM_IME_NOTIFY, plat::IMN_OPENSTATUSWINDOW, 0);
}

plat::LRESULT CIMEObj::OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
  ScopedLock lock(&m_cs);
  switch (msg) {
    case plat::WM_ACTIVATE:
      OnActivate(hWnd, wParam);
      break;
    case plat::WM_IME_STARTCOMPOSITION:
      std::memset(m_szComp, 0, sizeof m_szComp);
      m_bComposing = 1;
      break;
    case plat::WM_IME_ENDCOMPOSITION:
      // CChildEditWnd::WndProc compares this flag before and after the call, and the drop to 0
      // triggers its repaint.
      m_bComposing = 0;
      break;
  }
  return 0;  // the control's own procedure sees every message too
}
