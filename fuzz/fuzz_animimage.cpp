// AnimImageDecode over arbitrary files, twice into the same image (the reuse path), then the
// step-table and cell queries the screens make.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gfx/AnimImage.h"

namespace {
uint8_t* Copy(const uint8_t* data, size_t size) {
  auto* p = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (size) std::memcpy(p, data, size);
  return p;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnimImage image;
  AnimImageInit(&image);
  AnimImageDecode(&image, Copy(data, size), size);
  AnimImageDecode(&image, Copy(data, size), size);
  for (int n : {0, 1, 2, 1000}) {
    AnimImageGetStepLength(&image, n);
    AnimImageGetCell(n, &image);
  }
  AnimImageRelease(&image);
  return 0;
}
