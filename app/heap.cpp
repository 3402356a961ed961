/*
 * Zeroed allocation over calloc; a zero size becomes one byte, so null means exhaustion.
 */
#include "app/heap.h"

#include <cstdlib>

#include "app/error_box.h"

void* ZorAlloc(size_t size) {
  void* p = std::calloc(size ? size : 1, 1);
  if (!p) {
    ShowErrorBox("メモリが不足しています。");
    std::_Exit(1);
  }
  return p;
}

void ZorFree(void* p) { std::free(p); }
