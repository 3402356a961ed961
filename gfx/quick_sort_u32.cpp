#include "gfx/quick_sort_u32.h"

#include <utility>

void QuickSortU32(uint32_t* a, int lo, int hi) {
  while (lo < hi) {
    int e = lo + 1;
    while (e <= hi && a[e] == a[lo]) ++e;
    if (e > hi) return;  // all equal
    // The pivot is the larger of two different values, so both parts are non-empty.
    const uint32_t v = a[lo] > a[e] ? a[lo] : a[e];
    int i = lo, j = hi;
    for (;;) {
      while (a[i] < v) ++i;
      while (a[j] >= v) --j;
      if (i > j) break;
      std::swap(a[i], a[j]);
      ++i;
      --j;
    }
    QuickSortU32(a, lo, i - 1);
    lo = i;
  }
}
