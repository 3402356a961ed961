// The application object as the first hook of the main window: its state, activation, the
// system menu and the menu loop; and the message pump of the blocking loops.
#include "app/app_base.h"

#include "app/CKeyManager.h"
#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "app/system_init.h"
#include "platform/process.h"
#include "platform/window.h"

CAppBase g_cApp;

namespace {
// The lower folders read the application object's switches through base/.
const bool g_bSwitchesPublished = (g_pUseMMX = &g_cApp.m_bUseMMX, g_pCoarseTimer = &g_cApp.m_bCoarseTimer, true);
}  // namespace
int g_nCpuClass = 0;
int g_bErasedOnce = 0;

// m_hMutex doubles as the ownership flag: once it is 0 the lock is not released again.
CAppBase::~CAppBase() {
  if (m_hMutex) {
    plat::ReleaseInstanceLock();
    m_hMutex = 0;
  }
}

void CAppBase::ParseCommandLine(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (m_strCmdArg.empty() && argv[i]) m_strCmdArg = argv[i];
}

void PumpMessageAndPace(plat::DWORD* lastPump) {
  plat::MSG msg;
  if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
  // Read after the dispatch, so the time spent handling the message counts towards the 33 ms.
  plat::DWORD now = ZorClock();
  if (!plat::GetActiveWindow())
    plat::Sleep(30);
  else
    plat::Sleep(now - *lastPump <= 33 ? 1 : 0);
  *lastPump = ZorClock();
}

int CAppBase::PumpFrame() {
  PumpMessageAndPace(&m_dwLastPump);
  return m_nState != 4;
}

// With 0 the message goes on to the later hooks and the default procedure, even when a case here
// has acted on it; 1 ends it here.
plat::LRESULT CAppBase::OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  switch (msg) {
    case plat::WM_DESTROY:
      OnDestroy(hWnd, wParam);
      return 0;
    case plat::WM_ACTIVATE:
      OnActivate(hWnd, wParam);
      return 0;
    case plat::WM_ERASEBKGND:
      // The default procedure erases the window with the black class brush once only.
      if (!g_bErasedOnce) {
        g_bErasedOnce = 1;
        return 0;
      }
      return 1;
    case plat::WM_ACTIVATEAPP:
      OnActivateApp(hWnd, wParam);
      return 0;
    case plat::WM_NCLBUTTONDOWN:
    case plat::WM_NCLBUTTONDBLCLK:
      // wParam is the hit-test code. Swallowing clicks on the window icon keeps the default
      // procedure from opening the system menu or closing the window on a double click.
      return static_cast<plat::LRESULT>(wParam) == plat::HTSYSMENU ? 1 : 0;
    case plat::WM_SYSKEYUP:
      if (wParam == plat::VK_MENU) OnAltKeyUp(hWnd, wParam);
      return 0;
    case plat::WM_SYSCOMMAND:
      return OnSysCommand(hWnd, wParam);
    // PumpFrame is tested first, so messages are pumped before each key check and a destroyed
    // window ends the wait.
    case plat::WM_EXITMENULOOP:
      // The click that closed a menu does not reach the game.
      while (PumpFrame() && m_pKeyManager && m_pKeyManager->IsPressed(KM_DECIDE)) {
      }
      return 0;
  }
  return 0;
}

void CAppBase::OnDestroy(plat::HWND hWnd, plat::WPARAM) {
  plat::ShowWindow(hWnd, plat::SW_HIDE);
  plat::SetWindowLong(hWnd, plat::GWL_STYLE, plat::WS_POPUP);
  plat::SetWindowPos(hWnd, plat::HWND_NOTOPMOST, 0, 0, 0, 0, plat::SWP_NOMOVE | plat::SWP_NOSIZE);
  plat::PostQuitMessage(0);
  // This state ends the loops built on PumpFrame; the pump itself does not look for the quit
  // message.
  m_nState = 4;
}

void CAppBase::OnActivate(plat::HWND hWnd, plat::WPARAM wParam) {
  switch (plat::LOWORD(wParam)) {
    case plat::WA_INACTIVE:
      // States 0, 3 and 4 are kept, so a late activation message cannot turn a closing program
      // back into a running one.
      if (m_nState != 0 && m_nState != 3 && m_nState != 4) m_nState = 2;
      break;
    case plat::WA_ACTIVE:
      if (m_nState == 0) break;
      // A non-zero high word means the window is still minimised; full screen is then left for
      // later.
      if (m_bMinimizedFromFull == 1 && plat::HIWORD(wParam) == 0) {
        // Cleared before the restore, which can itself send activation messages that would enter
        // this branch again.
        m_bMinimizedFromFull = 0;
        plat::OpenIcon(hWnd);
        SwitchScreenMode(hWnd, m_nSavedScreenMode);
      }
      if (m_nState != 3 && m_nState != 4) m_nState = 1;
      break;
    case plat::WA_CLICKACTIVE:
      if (m_nState != 0 && m_nState != 3 && m_nState != 4) m_nState = 1;
      break;
  }
}

void CAppBase::OnActivateApp(plat::HWND hWnd, plat::WPARAM wParam) {
  // A non-zero wParam means the program is gaining activation; only its loss is handled here.
  if (m_nState == 0 || m_nState == 4 || wParam) return;
  if (g_nScreenMode != 0 && !m_bNoAutoMinimize && m_nState != 3) {
    // Saved before the switch to mode 0, for OnActivate or OnSysCommand to return to.
    m_nSavedScreenMode = g_nScreenMode;
    SwitchScreenMode(hWnd, 0);
    // CloseWindow minimises the window; it does not destroy it.
    plat::CloseWindow(hWnd);
    plat::Sleep(100);
    plat::InvalidateRect(nullptr, nullptr, 1);
    // Set last, so an activation message arriving during the switch does not undo it at once.
    m_bMinimizedFromFull = 1;
  }
}

plat::LRESULT CAppBase::OnSysCommand(plat::HWND hWnd, plat::WPARAM wParam) {
  switch (wParam) {
    case plat::SC_RESTORE:
      if (plat::IsIconic(hWnd) && m_bMinimizedFromFull == 1 && m_nState != 0) {
        m_bMinimizedFromFull = 0;
        SwitchScreenMode(hWnd, m_nSavedScreenMode);
      }
      // The default procedure still restores the window itself; only the screen mode is handled
      // here.
      return 0;
    case plat::SC_SCREENSAVE:
      // Non-zero keeps the default procedure from starting the screen saver.
      return 1;
  }
  return 0;
}

void CAppBase::OnAltKeyUp(plat::HWND hWnd, plat::WPARAM) {
  // The flag makes only the first Alt release attach the menu bar; in mode 0 nothing is done.
  if (g_nScreenMode != 0 && !g_bMenuBarShown) {
    plat::SetMenu(hWnd, g_hMenu);
    plat::DrawMenuBar(hWnd);
    g_bMenuBarShown = 1;
  }
}
