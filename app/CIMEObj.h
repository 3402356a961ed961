#pragma once
// The input method of an edit control: opened with a Japanese composition font, the status
// window shown when the field's window is activated, and the compositions tracked so that the
// field repaints when one ends. Called by the control's procedure, never through the hook list.
#include "base/CCriticalSection.h"
#include "base/hook.h"

class CIMEObj : public IWinHook {
 public:
  CIMEObj();
  int Init(plat::HWND control);  // always 1
  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void OnActivate(plat::HWND hWnd, plat::WPARAM wParam);
  int IsComposing() const { return m_bComposing; }

  plat::HWND m_hWnd = nullptr;
  int m_bComposing = 0;
  char m_szComp[256] = {};
  char m_szResult[256] = {};
  CCriticalSection m_cs;
};
