// The unpacker over arbitrary packed data (bounded output, never past the data), and
// decode(pack(x)) == x over the same bytes taken as plain data.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "gfx/HuffDecode.h"
#include "tests/support/huff_packer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  uint32_t n = HuffUnpackedSize(data, size);
  // The codes of N bytes take at least N bits unless the tree is a single leaf, so large N with
  // little data is exercised through the capacity check without allocating N.
  std::vector<uint8_t> out(n < (1u << 20) ? n : 4096);
  HuffDecode(data, size, out.data(), out.size());

  std::vector<uint8_t> packed = zor_test::HuffPack(data, size);
  std::vector<uint8_t> back(size);
  uint32_t r = HuffDecode(packed.data(), packed.size(), back.data(), back.size());
  if (r != size || (size && back != std::vector<uint8_t>(data, data + size))) std::abort();
  return 0;
}
