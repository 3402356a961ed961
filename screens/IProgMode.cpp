/*
 * Runs a screen's modal loop and brings its pixels to the window. Execute calls Init and then
 * Loop, and each pass pumps at most one message, lets the screen do its frame work, hands one
 * input group to a handler and presents what changed. Two members steer all of this: m_bLoop keeps
 * the loops turning, and m_nResult carries the outcome and also blocks painting while it is -1.
 * Close requests arrive through OnMessage during a pump, so any loop built on PumpFrame sees them
 * at its next test.
 */
#include "screens/IProgMode.h"

#include "app/CDirect3D.h"
#include "app/CDrawRect.h"
#include "app/CKeyManager.h"
#include "app/CWinHookList.h"
#include "app/app_base.h"
#include "app/display_mode.h"
#include "app/game_calls.h"
#include "app/system_init.h"
#include "gfx/present_hooks.h"
#include "platform/clock.h"
#include "platform/window.h"

void IProgMode::HookIn(plat::HWND hWnd, const ScreenDesc& screen, CKeyManager* keyManager, IWinHookList* hooks) {
  m_hWnd = hWnd;
  m_Screen = screen;
  m_pKeyManager = keyManager;
  m_pHookList = hooks;
  if (m_pHookList) m_pHookList->Add(this);
}

int IProgMode::KeyPressed(int mask) { return m_pKeyManager && m_pKeyManager->IsPressed(mask) ? 1 : 0; }

int IProgMode::PumpFrame() {
  plat::MSG msg;
  if (plat::PeekMessage(&msg, nullptr, 0, 0, plat::PM_REMOVE)) {
    plat::TranslateMessage(&msg);
    plat::DispatchMessage(&msg);
  }
  int x = 0, y = 0;
  // The position is not used afterwards; the call is made for its effect on the menu bar.
  g_GameCalls.scene->GetCursorGamePosAndMenuBar(m_hWnd, &x, &y);
  plat::DWORD now = ZorClock();
  // Without an active window the pass gives up 30 ms. Otherwise it sleeps 1 ms if the last pump
  // ended at most 33 ms ago, and a slower pass only yields its time slice.
  if (!plat::GetActiveWindow())
    plat::Sleep(30);
  else
    plat::Sleep(now - m_dwLastFrame <= 33 ? 1 : 0);
  m_dwLastFrame = ZorClock();
  return m_bLoop;
}

void IProgMode::WaitRelease(int mask) {
  while (KeyPressed(mask) && PumpFrame()) {
  }
}

int IProgMode::WaitSince(plat::DWORD start, plat::DWORD ms) {
  while (ZorClock() - start < ms)
    if (!PumpFrame()) return 0;
  return 1;
}

int IProgMode::Execute() {
  m_ptCursor = {0, 0};
  Init();
  Loop();
  return m_nResult;
}

int IProgMode::Loop() {
  // Decide before cancel, the arrows before Ctrl: holding two acts as the first only.
  static const struct {
    int mask;
    void (IProgMode::*handler)();
  } kGroups[] = {{KM_DECIDE, &IProgMode::OnDecide}, {KM_CANCEL, &IProgMode::OnCancel}, {KM_UP, &IProgMode::OnUp},
                 {KM_DOWN, &IProgMode::OnDown},     {KM_LEFT, &IProgMode::OnLeft},     {KM_RIGHT, &IProgMode::OnRight},
                 {KM_CTRL, &IProgMode::OnCtrl}};
  while (PumpFrame()) {
    OnFrame();
    g_GameCalls.scene->UpdateSoundFades();
    bool handled = false;
    for (const auto& g : kGroups) {
      // The key manager hands back its cursor in client coordinates on every test.
      int pressed = m_pKeyManager ? m_pKeyManager->IsPressed(g.mask, &m_ptCursor) : 0;
      if (!pressed) continue;
      ClientToGamePoint(&m_ptCursor);
      (this->*g.handler)();
      handled = true;
      break;
    }
    if (!handled && m_pKeyManager) ClientToGamePoint(&m_ptCursor);
    PresentPass();
  }
  return m_nResult;
}

void IProgMode::PresentPass() {
  if (m_bPresent && ScaledPresenting() && g_cApp.m_pDrawRect) {
    plat::RECT src, dst;
    g_cApp.m_pDrawRect->GetAndReset(&src, &dst);
    auto clip = [](plat::RECT r) {
      r.left = r.left < 0 ? 0 : (r.left > 1280 ? 1280 : r.left);
      r.right = r.right < 0 ? 0 : (r.right > 1280 ? 1280 : r.right);
      r.top = r.top < 0 ? 0 : (r.top > 720 ? 720 : r.top);
      r.bottom = r.bottom < 0 ? 0 : (r.bottom > 720 ? 720 : r.bottom);
      return r;
    };
    src = clip(src);
    dst = clip(dst);
    // The size comes from the clipped destination, so a rectangle wholly outside 1280 x 720
    // collapses to nothing and is not presented.
    if (dst.right > dst.left && dst.bottom > dst.top && m_Screen.pBits)
      g_cApp.m_pDirect3D->Present(m_Screen.pBits, dst.left, dst.top, dst.bottom - dst.top, src.left, src.top,
                                  dst.right - dst.left);
  }
}

void IProgMode::Paint(int srcX, int srcY, int w, int h, int dstX, int dstY, plat::HDC dc) {
  // A screen must set m_nResult to something other than -1 before its first picture can show.
  if (m_nResult == -1) return;
  ScopedLock lock(&m_Lock);
  plat::HDC taken = nullptr;
  if (!dc) dc = taken = plat::GetDC(m_hWnd);
  if (w > 0 && h > 0) UpdateScreenRect(dstX, dstY, w, dc, srcX, srcY, h);
  if (taken) plat::ReleaseDC(m_hWnd, taken);
  PresentDirtyRect(nullptr, nullptr);
}

void IProgMode::PaintAtSource(int srcX, int srcY, int w, int h, plat::HDC dc) {
  IProgMode::Paint(srcX, srcY, w, h, srcX, srcY, dc ? dc : g_hWndDC);
}

plat::LRESULT IProgMode::OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM, plat::LPARAM) {
  if (msg == plat::WM_PAINT) {
    plat::PAINTSTRUCT ps;
    plat::HDC dc = plat::BeginPaint(hWnd, &ps);
    const plat::RECT& r = ps.rcPaint;
    Paint(r.left, r.top, r.right - r.left, r.bottom - r.top, r.left, r.top, dc);
    PaintBorders(&g_cApp, dc);
    plat::EndPaint(hWnd, &ps);
  } else if (msg == plat::WM_CLOSE) {
    // With -1 set here, frames still running in a fade draw nothing more.
    m_nResult = -1;
    m_bLoop = 0;
    m_bClosed = 1;
  }
  return 0;
}
