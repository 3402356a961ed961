// The global-variable reader over arbitrary bytes: it ends, it appends all records or none, and a
// list it read writes back to bytes that read back to a list writing the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "save/global_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamedList list;
  if (!ParseGlobalVarsImage(data, size, &list)) {
    if (!list.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> first = BuildGlobalVarsImage(&list);
  NamedList again;
  if (!ParseGlobalVarsImage(first.data(), first.size(), &again)) std::abort();
  if (again.m_nCount != list.m_nCount || BuildGlobalVarsImage(&again) != first) std::abort();
  NamedListFree(&list);
  NamedListFree(&again);
  return 0;
}
