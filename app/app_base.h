#pragma once
// The application object: the root of the process. Other subsystems read its clock choice, its
// MMX switch and its private heap. (The full object, its start-up and shutdown live beside this.)
#include "platform/clock.h"
#include "platform/win32.h"

class CAppBase {
 public:
  plat::HINSTANCE m_hInstance = nullptr;
  int m_bCoarseTimer = 0;  // 1: every time value is read with GetTickCount, else timeGetTime
  int m_nState = 0;        // 0 not started, 1 active, 2 inactive, 3 closing, 4 destroyed
  int m_bUseMMX = 0;       // 1 when the processor has MMX; pixel kernels read it through CBuffer
};

extern CAppBase g_cApp;

// The program clock: the test of the clock choice is made at every read.
inline plat::DWORD ZorClock() { return g_cApp.m_bCoarseTimer ? plat::GetTickCount() : plat::timeGetTime(); }
