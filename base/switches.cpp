#include "base/mmx_switch.h"
#include "base/program_clock.h"

namespace {
int g_nOff = 0;
}  // namespace

// Constant-initialised, so they are valid before any dynamic initialiser runs.
int* g_pUseMMX = &g_nOff;
const int* g_pCoarseTimer = &g_nOff;
