#pragma once
// The main window object: the window handle, its creation parameters, the centring offsets of
// the picture in centred full screen, and the hook list its window procedure dispatches to.
#include "app/CWinHookList.h"
#include "platform/window.h"

class CWindow {
 public:
  CWindow() = default;
  // Unlinks the object from its window (GWL_USERDATA 0); the window itself stays.
  virtual ~CWindow();
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;

  // 0 created, 1 the class could not be registered, 2 the window could not be made.
  virtual int Create(const plat::CREATESTRUCT* cs);
  virtual plat::LONG SetStyle(plat::LONG value);
  virtual plat::LONG SetExStyle(plat::LONG value);
  virtual plat::BOOL IsVisible();
  virtual plat::LONG SetLong(int index, plat::LONG value);
  virtual plat::BOOL SetPos(plat::HWND insertAfter, int x, int y, int cx, int cy, plat::UINT flags);
  virtual plat::BOOL SetMenu(plat::HMENU menu);
  virtual plat::BOOL Show(int command);
  virtual plat::BOOL SetForeground();
  virtual plat::BOOL Update();
  virtual plat::HWND SetFocus();
  virtual plat::HWND GetFocus();
  virtual plat::BOOL GetClientRect(plat::RECT* r);
  virtual plat::BOOL GetWindowRect(plat::RECT* r);
  virtual plat::BOOL ClientToScreen(plat::POINT* p);
  virtual plat::BOOL ScreenToClient(plat::POINT* p);
  virtual int GetOffsetX() { return m_nOffsetX; }
  virtual int GetOffsetY() { return m_nOffsetY; }
  virtual void SetOffsetX(int v) { m_nOffsetX = v; }
  virtual void SetOffsetY(int v) { m_nOffsetY = v; }
  // Offsets of a 1280 x 720 picture centred on a screen of that size (negative when smaller).
  virtual void SetScreenSize(int width, int height);
  virtual int RegisterClass(const plat::CREATESTRUCT* cs);  // 1 registered, 0 failed

  // The class's window procedure: the hooks of the window's object, then the default procedure.
  static plat::LRESULT WindowProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  plat::HWND m_hWnd = nullptr;
  CWinHookList& Hooks() { return m_cHooks; }
  const plat::CREATESTRUCT& CreateParams() const { return m_cs; }
  plat::LONG CreateStyle() const { return m_nStyle; }

 private:
  plat::CREATESTRUCT m_cs = {};
  plat::LONG m_nStyle = 0;
  int m_nOffsetX = 0;
  int m_nOffsetY = 0;
  CWinHookList m_cHooks;
};
