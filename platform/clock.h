#pragma once
// The millisecond clock: a 32-bit counter that wraps like a DWORD. On the real back end it runs
// from CLOCK_MONOTONIC; on the headless one it is virtual and moves only when threads sleep or wait.
#include "platform/win32.h"

namespace plat {

DWORD GetTickCount();
DWORD timeGetTime();

struct TIMECAPS {
  UINT wPeriodMin;
  UINT wPeriodMax;
};
// Finest and coarsest timer periods; the finest is 1 ms unless a test injects another.
void timeGetDevCaps(TIMECAPS* caps);
void timeBeginPeriod(UINT period);
void timeEndPeriod(UINT period);

// Sleeps ms milliseconds; 0 yields.
void Sleep(DWORD ms);

}  // namespace plat
