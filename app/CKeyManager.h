#pragma once
// The key manager: polls the keyboard and the mouse each time a caller asks, maps keys and
// buttons to the logical inputs (KM_*), keeps the last cursor position in client coordinates and
// the last wheel message. There is no queue and no repeat. It embeds the cursor-glide thread.
#include "app/CMouse.h"
#include "base/hook.h"
#include "app/key_masks.h"
#include "platform/win32.h"

class CKeyManager : public IWinHook {
 public:
  CKeyManager() = default;
  ~CKeyManager() override;  // Release, then the glide thread is stopped and joined

  // 1 ready; 0 when the window has no instance or a device cannot be opened (after its box).
  int Init(plat::HWND hWnd);
  // Closes the devices and gives back the shared input object; a second call does nothing.
  void Release();

  // 1 while the logical input of the mask is pressed. The cursor is refreshed first unless a
  // decide or cancel press is latched, so a click is judged where the button went down; it is
  // copied to *out in every case.
  int IsPressed(int mask, plat::POINT* out = nullptr);
  // 1 when the key of the DirectInput scan code is down; 0 without a keyboard or while the
  // state cannot be read (the program is in the background).
  int IsKeyDown(int dik);
  // 1 when the button (0 left, 1 right) is down and the cursor lies inside the mouse area
  // (both bounds inclusive).
  int IsMouseButtonDown(int button);
  // Refreshes m_ptCursor from the system cursor unless a decide or cancel press is latched.
  void RefreshCursor();

  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;

  plat::HWND m_hWnd = nullptr;
  plat::HINSTANCE m_hInstance = nullptr;
  int m_bKeyboard = 0;  // the keyboard device is open
  int m_bMouse = 0;     // the mouse device is open
  CMouse m_cMouse;
  plat::POINT m_ptCursor{0, 0};
  int m_bDecideLatch = 0;
  int m_bCancelLatch = 0;
  int m_nAreaW = 0;  // the client area in which mouse buttons count
  int m_nAreaH = 0;
  plat::WPARAM m_nWheel = 0;  // wParam of the last WM_MOUSEWHEEL; 0 none (the scene clears it)

 private:
  int m_bHoldsInput = 0;  // this manager holds a reference on the shared input object
};

// The shared input object's use count (one per initialised key manager).
extern int g_nDirectInputRefs;
