#pragma once
// A single-line edit field over the game picture (the save screen's comment): hidden, disabled
// and empty until shown; Tab, Return and system keys go to the main window instead; the IME is
// on while it has the focus and off again for the main window when it loses it.
#include "app/CChildWnd.h"
#include "app/CIMEObj.h"
#include "platform/font.h"

class CChildEditWnd : public CChildWnd {
 public:
  CChildEditWnd() = default;
  ~CChildEditWnd() override;

  void Destroy() override;
  // Hiding empties the text first; showing enables the field and gives it the focus.
  void Show(int show) override;
  plat::LRESULT WndProc(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  // 1 made; 0 failed (the IME messages are shown where the IME object fails).
  virtual int Create(plat::HWND parent, int x, int y, int cx, int cy, int id);
  using CChildWnd::Create;
  // 1 while the field's input method composes; 0 when it has none.
  int IsComposing() const { return m_pIME ? m_pIME->IsComposing() : 0; }

  plat::HFONT m_hFont = nullptr;
  CIMEObj* m_pIME = nullptr;
};

// How often Show asks for the focus before it gives up (a window that cannot take it).
constexpr int kFocusRetries = 10;
