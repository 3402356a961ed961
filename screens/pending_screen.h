#pragma once
// A screen that is not built yet: its runner goes through the common runner and the screen ends
// at once with 0, drawing nothing.
#include "screens/IProgMode.h"

class PendingScreen : public IProgMode {
 public:
  explicit PendingScreen(const char* name) : m_pszName(name) {}
  const char* Name() const override { return m_pszName; }
  int Run(plat::HWND hWnd, const ScreenDesc& screen, CKeyManager* keyManager, IWinHookList* hooks) {
    if (m_bClosed) return -1;
    HookIn(hWnd, screen, keyManager, hooks);
    m_nResult = 0;
    return 0;
  }

 private:
  const char* m_pszName;
};
