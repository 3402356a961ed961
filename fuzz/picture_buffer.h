#pragma once
// Shared by the fuzz targets of the loaders that decode into a caller's buffer: the decoder runs
// once into a buffer of the picture's size (when the header gives a sane one) and once into a
// buffer smaller than any real picture.
#include <cstddef>
#include <cstdint>

#include "gfx/CBuffer.h"
#include "gfx/picture_format.h"

template <typename Decode>
void DecodeIntoBuffers(const uint8_t* data, size_t size, Decode decode) {
  PictureHeader h;
  int w = 4, hgt = 4;
  if (ReadPictureHeader(data, size, &h) && PictureSidesValid(h.width, h.height) &&
      static_cast<int64_t>(h.width) * h.height <= (1 << 22)) {
    w = h.width;
    hgt = h.height;
  }
  CBuffer dst;
  if (dst.Create(1, w, hgt, nullptr) == 0) decode(&dst);
  dst.Release();
  if (dst.Create(1, 2, 2, nullptr) == 0) decode(&dst);
  dst.Release();
}
