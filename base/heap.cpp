/*
 * Zeroed allocation in two forms, one fatal on failure and one returning null.
 */
#include "base/heap.h"

#include <cstdlib>

#include "base/error_box.h"
#include "platform/fault.h"

void* ZorAlloc(size_t size) {
  // calloc may answer null for size 0, which would look like exhausted memory.
  void* p = std::calloc(size ? size : 1, 1);
  if (!p) {
    ShowErrorBox("メモリが不足しています。");
    std::_Exit(1);
  }
  return p;
}

void* ZorTryAlloc(size_t size) {
  if (plat::FaultActive(plat::Fault::kAllocation)) return nullptr;
  return std::calloc(size ? size : 1, 1);
}

void ZorFree(void* p) { std::free(p); }
