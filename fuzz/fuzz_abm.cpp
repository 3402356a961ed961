// GrpDecodeAbm over arbitrary files, into a buffer of the picture's size and into a smaller one.
#include <cstdint>

#include "gfx/GrpFile.h"
#include "gfx/picture_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PictureHeader h;
  int w = 4, hgt = 4;
  if (ReadPictureHeader(data, size, &h) && PictureSidesValid(h.width, h.height) &&
      static_cast<int64_t>(h.width) * h.height <= (1 << 22)) {
    w = h.width;
    hgt = h.height;
  }
  CBuffer dst;
  if (dst.Create(1, w, hgt, nullptr) == 0) GrpDecodeAbm(data, size, &dst);
  dst.Release();
  if (dst.Create(1, 3, 3, nullptr) == 0) GrpDecodeAbm(data, size, &dst);
  dst.Release();
  return 0;
}
