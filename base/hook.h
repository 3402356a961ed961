#pragma once
// The window-message hook: the main window offers each message to its hooks in order; the first
// non-zero result answers it, 0 passes it on.
#include "platform/win32.h"

class IWinHook {
 public:
  virtual ~IWinHook() = default;
  virtual plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) = 0;
};
