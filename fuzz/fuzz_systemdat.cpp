// The settings reader over arbitrary bytes: it ends, every setting it leaves is in range, and the
// settings written back read back intact and write the same bytes again.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "save/system_dat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ParseSystemDataImage(data, size);
  const std::vector<uint8_t> first = BuildSystemDataImage();
  if (first.size() != kSystemDatSize) std::abort();
  if (!ParseSystemDataImage(first.data(), first.size())) std::abort();
  if (BuildSystemDataImage() != first) std::abort();
  return 0;
}
