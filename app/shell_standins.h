#pragma once
// STAND-INS until the window object, its hook list, the display devices, the dirty-rectangle
// collector and the display modes arrive: the smallest working forms the application object
// needs (a window whose procedure offers messages to the hooks, devices that only report the
// layer's display fault, mode switches that do nothing). Replaced as a whole by the real ones.
#include <list>

#include "app/CCriticalSection.h"
#include "app/hook.h"
#include "platform/window.h"

class IWinHookList {
 public:
  virtual void Add(IWinHook* hook) = 0;
  virtual void Remove(IWinHook* hook) = 0;
  virtual void Clear() = 0;
  virtual plat::LRESULT Dispatch(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
};

class CWinHookList : public IWinHookList {
 public:
  void Add(IWinHook* hook) override;
  void Remove(IWinHook* hook) override;
  void Clear() override;
  plat::LRESULT Dispatch(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

 private:
  std::list<IWinHook*> m_hooks;
  CCriticalSection m_cs;
};

class CWindow {
 public:
  CWindow() = default;
  virtual ~CWindow();  // unlinks the object from its window; the window itself stays
  // 0 made; 1 the class could not be registered; 2 the window could not be made.
  virtual int Create(const plat::CREATESTRUCT* params);
  CWinHookList* HookList() { return &m_cHookList; }
  static plat::LRESULT WindowProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  plat::HWND m_hWnd = nullptr;
  plat::CREATESTRUCT m_cs = {};

 private:
  CWinHookList m_cHookList;
};

class CDirectDraw {
 public:
  int Init(plat::HWND hWnd);  // 0 under the layer's display fault
  void ReleaseAll() { m_bReady = 0; }
  int m_b32BitSurface = 0;
  int m_bReady = 0;
};

class CDrawRect {};

class CDirect3D {
 public:
  void Release() {}
};

class CKeyManager;
// The window gets the outer size of a 1280 x 720 client with a menu, is centred on the desktop
// and leaves the topmost band; the key manager's area becomes 1280 x 720.
void CenterMainWindow(const plat::CREATESTRUCT* params, CKeyManager* keyManager);
void SetScreenMode(plat::HWND hWnd, int mode, int unused);
void SwitchScreenMode(plat::HWND hWnd, int mode);
// The entry into the stored full-screen mode at start.
void EnterFullScreenAtStart(plat::HWND hWnd);
// The maximise command's entry into scaled full screen (g_nScreenMode is already 1).
void EnterScaledFullScreen(plat::HWND hWnd);
// The answer to WM_PAINT outside the screens.
void PaintMainWindow(plat::HWND hWnd);
// Menu items of g_hMenu: greyed or enabled, check mark on or off.
void EnableMenuCommand(int id, int enabled);
void CheckMenuCommand(int id, int checked);
// The IME of the game window on or off.
void EnableIme(plat::HWND hWnd, int enabled);
