// The read-already reader over arbitrary bytes: it ends, it appends all marks or none, and a list
// it read writes back to bytes that read back to a list writing the same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "save/read_already_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  NamedList list;
  if (!ParseReadAlreadyImage(data, size, &list)) {
    if (!list.empty()) std::abort();
    return 0;
  }
  const std::vector<uint8_t> first = BuildReadAlreadyImage(&list);
  NamedList again;
  if (!ParseReadAlreadyImage(first.data(), first.size(), &again)) std::abort();
  if (again.m_nCount != list.m_nCount || BuildReadAlreadyImage(&again) != first) std::abort();
  NamedListFree(&list);
  NamedListFree(&again);
  return 0;
}
