#pragma once
#include <cstdint>

// Sorts a[lo..hi] ascending in place (the display-mode list).
void QuickSortU32(uint32_t* a, int lo, int hi);
