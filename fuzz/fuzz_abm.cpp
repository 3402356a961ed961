// GrpDecodeAbm over arbitrary files, into a buffer of the picture's size and into a smaller one.
#include "fuzz/picture_buffer.h"
#include "gfx/GrpFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeIntoBuffers(data, size, [&](CBuffer* dst) { GrpDecodeAbm(data, size, dst); });
  return 0;
}
