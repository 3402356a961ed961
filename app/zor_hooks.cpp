// The game object as the second hook of the main window: close with its question, Esc, paint,
// the menu commands, maximise and the sound notification.
#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/game_calls.h"
#include "app/CDirect3D.h"
#include "app/CDirectDraw.h"
#include "app/CDrawRect.h"
#include "app/CWindow.h"
#include "app/display_mode.h"
#include "app/content_flag.h"
#include "app/official_page.h"
#include "app/system_init.h"
#include "app/version_box.h"
#include "platform/msgbox.h"
#include "platform/window.h"

int g_bInConfirmClose = 0;
int g_bInMenuCommand = 0;
int g_bInKeyUp = 0;

plat::LRESULT CZorBase::OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
  switch (msg) {
    case plat::WM_DESTROY:
      m_nRunState = 1;
      return 0;
    case plat::WM_ACTIVATE:
      if (plat::LOWORD(wParam) != plat::WA_INACTIVE) SwallowActivationClick(wParam);
      return 0;
    case plat::WM_PAINT:
      // While a screen runs the message goes on to the screen's hook.
      if (!m_bModalRunning) PaintMainWindow(hWnd);
      return 0;
    case plat::WM_CLOSE:
      return ConfirmClose(hWnd);
    case plat::WM_KEYUP:
      if (wParam == plat::VK_ESCAPE && !g_bInKeyUp) {
        g_bInKeyUp = 1;
        SetScreenMode(hWnd, 0, 0);
        g_bInKeyUp = 0;
      }
      return 0;
    case plat::WM_COMMAND:
      if (!g_bInMenuCommand) OnMenuCommand(plat::LOWORD(wParam), hWnd);
      return 0;
    case plat::WM_SYSCOMMAND:
      return OnSysCommand(hWnd, wParam);
    case plat::WM_USER + 1:
      g_GameCalls.sound->OnSoundEnd(wParam);
      return 0;
  }
  return 0;
}

void CZorBase::SwallowActivationClick(plat::WPARAM wParam) {
  plat::WORD how = plat::LOWORD(wParam);
  if (how != plat::WA_ACTIVE && how != plat::WA_CLICKACTIVE) return;
  // The click or key that activated the window is never seen by the game.
  while (PumpFrame() && m_pKeyManager &&
         (m_pKeyManager->IsPressed(KM_DECIDE) || m_pKeyManager->IsPressed(KM_CANCEL))) {
  }
}

plat::LRESULT CZorBase::ConfirmClose(plat::HWND hWnd) {
  if (g_bInConfirmClose) return 1;
  g_bInConfirmClose = 1;
  int answer = RunMsgMode(1);
  bool yes;
  if (answer == -1)
    yes = plat::MessageBox(hWnd, "終了してもよろしいですか？", "確認", plat::MB_OKCANCEL) == plat::IDOK;
  else
    yes = answer == 1;
  plat::LRESULT result = 1;  // a declined close request is swallowed
  if (yes) {
    g_cApp.m_nState = 3;
    plat::DestroyWindow(hWnd);
    result = 0;
  }
  // Cleared on every way out: a guard left set would swallow every later close request.
  g_bInConfirmClose = 0;
  return result;
}

void CZorBase::OnMenuCommand(int id, plat::HWND hWnd) {
  g_bInMenuCommand = 1;
  switch (id) {
    case 111:
      ShowVersionDialog(hWnd, &g_cApp.m_bNoAutoMinimize);
      break;
    case 112:
      g_GameCalls.scene->ReturnToTitle(hWnd);
      break;
    case 113:
      plat::PostMessage(hWnd, plat::WM_CLOSE, 0, 0);
      break;
    case 33001:
      OpenOfficialPage();
      break;
    case 33003:
      ToggleContentFlag(g_hMenu, &m_bNudePatch, &g_bNudePatch);
      break;
  }
  g_bInMenuCommand = 0;
}

plat::LRESULT CZorBase::OnSysCommand(plat::HWND hWnd, plat::WPARAM wParam) {
  if (wParam != plat::SC_MAXIMIZE && wParam != plat::SC_MAXIMIZE2) return 0;
  // From centred full screen the switch goes through window mode (with its 100 ms pause).
  if (g_nScreenMode != 1) SetScreenMode(hWnd, 1, 0);
  // The default procedure never maximises the window; the settings screen's own hook sees the
  // command too while it runs.
  return g_GameCalls.screens->ConfigModeActive() ? 0 : 1;
}
