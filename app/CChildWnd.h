#pragma once
// A child control of the main window, subclassed: the object is the control's user data and its
// own window procedure runs before the control's previous one.
#include "platform/window.h"

class CChildWnd {
 public:
  CChildWnd() = default;
  virtual ~CChildWnd();  // destroys the control when it exists
  CChildWnd(const CChildWnd&) = delete;
  CChildWnd& operator=(const CChildWnd&) = delete;

  virtual void Destroy();
  // 0 made; 2 the control could not be made.
  virtual int Create(plat::HWND parent, const plat::CREATESTRUCT* params);
  virtual void SetStyle(plat::LONG value);
  virtual void SetExStyle(plat::LONG value);
  virtual int IsVisible();
  virtual plat::LONG SetLong(int index, plat::LONG value);
  virtual int SetPos(plat::HWND insertAfter, int x, int y, int cx, int cy, plat::UINT flags);
  virtual void Show(int show);
  virtual void SetForeground();
  virtual void Update();
  virtual void SetFocus();
  virtual plat::HWND GetFocus();
  virtual int HasFocus();
  virtual int GetClientRect(plat::RECT* r);
  virtual int GetWindowRect(plat::RECT* r);
  virtual int ClientToScreen(plat::POINT* p);
  virtual int ScreenToClient(plat::POINT* p);
  virtual int Enable(int enable);
  virtual int Move(int x, int y, int cx, int cy, int repaint);
  virtual void GetCreatePos(plat::POINT* out);
  virtual void GetCreateSize(plat::SIZE* out);
  virtual plat::LRESULT WndProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  static plat::LRESULT StaticWndProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);

  plat::WNDPROC m_pPrevProc = nullptr;
  plat::HWND m_hWnd = nullptr;
  plat::HWND m_hParent = nullptr;
  plat::CREATESTRUCT m_cs = {};
  plat::LONG m_nStyle = 0;
};
