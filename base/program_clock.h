#pragma once
// The program clock. The application object owns the timer choice (its m_bCoarseTimer) and
// publishes its address here at start of the process; the choice is tested at every read.
#include "platform/clock.h"
#include "platform/win32.h"

// Reads 1: every time value is read with GetTickCount, else with timeGetTime.
extern const int* g_pCoarseTimer;

inline plat::DWORD ZorClock() { return *g_pCoarseTimer ? plat::GetTickCount() : plat::timeGetTime(); }
