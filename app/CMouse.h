#pragma once
// The cursor-glide thread: while a glide runs it moves the system cursor 0.466 of the remaining
// distance towards the target, one step at most every 33 ms. The layer carries a cursor warp
// asked from this thread out on the main thread at its next pump.
#include "base/CThread.h"
#include "platform/win32.h"

class CMouse : public CThread {
 public:
  CMouse() = default;
  ~CMouse() override;  // stops and joins the thread

  unsigned Run() override;

  // One glide step of the arithmetic alone (no cursor move): each coordinate moves by the step
  // truncated towards zero, or jumps to the target when the step is under one pixel; the glide
  // ends when both coordinates are on the target.
  void Step();
  // Starts a glide to a target in client coordinates from the cursor's present position. Only
  // while the glide setting is on and a window of the program is active; otherwise nothing.
  void BeginGlide(plat::POINT targetClient);

  plat::HWND m_hWnd = nullptr;
  volatile int m_nGlideState = 0;  // 1 gliding, 0 idle
  plat::POINT m_ptTarget{0, 0};
  plat::POINT m_ptCurrent{0, 0};
  int m_bEnabled = 0;  // the cursor-glide setting
};
