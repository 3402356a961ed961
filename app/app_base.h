#pragma once
// The application object: the root of the process. Other subsystems read its clock choice, its
// MMX switch and its private heap. (The full object, its start-up and shutdown live beside this.)
#include "platform/clock.h"
#include "platform/win32.h"

class CWindow;
class CDirectDraw;
class CDirect3D;
class CFrameDrawRect;

class CAppBase {
 public:
  plat::HINSTANCE m_hInstance = nullptr;
  int m_bCoarseTimer = 0;  // 1: every time value is read with GetTickCount, else timeGetTime
  int m_nState = 0;        // 0 not started, 1 active, 2 inactive, 3 closing, 4 destroyed
  int m_bUseMMX = 0;       // 1 when the processor has MMX; pixel kernels read it through CBuffer
  CWindow* m_pWindow = nullptr;          // the main window object
  CDirectDraw* m_pDirectDraw = nullptr;  // the mode lists and the movie surface
  CDirect3D* m_pDirect3D = nullptr;      // the scaled presenter, made when mode 1 is first entered
  CFrameDrawRect* m_pDrawRect = nullptr; // the dirty rectangles of a frame in mode 1
};

extern CAppBase g_cApp;

// The program clock: the test of the clock choice is made at every read.
inline plat::DWORD ZorClock() { return g_cApp.m_bCoarseTimer ? plat::GetTickCount() : plat::timeGetTime(); }
