/*
 * Turns a BMP held in memory into 32-bit pixels in dst, through the file's palette for 8-bit
 * pictures and directly otherwise.
 */
#include "gfx/GrpFile.h"
#include "gfx/picture_format.h"

int GrpLoadBmpFromMemory(const uint8_t* file, size_t size, CBuffer* dst) {
  PictureHeader h;
  if (!ReadPictureHeader(file, size, &h) || !PictureSidesValid(h.width, h.height)) return 0;
  const bool pal8 = ReadU16(file + 28) == 8;
  const uint32_t start = pal8 ? h.pixelOffset : kPicHeaderSize;
  CBuffer src;
  src.AttachBits(pal8 ? 8 : 24, h.width, h.height, const_cast<uint8_t*>(file) + (start <= size ? start : 0));
  // The last row counts only its pixels, so a file may end without that row's padding: pitch 12,
  // width 3 and height 2 at 24 bits need 12 + 9 = 21 bytes.
  const uint64_t need = static_cast<uint64_t>(src.m_nPitch) * (h.height - 1) + static_cast<uint64_t>(h.width) * (pal8 ? 1 : 3);
  if (!InFile(start, need, size)) return 0;
  // Bottom-up files (the usual kind) are turned over; a top-down file is already upright.
  const int rows = h.bottomUp() ? -h.height : h.height;
  if (pal8) {
    plat::RGBQUAD palette[256];
    CopyFilePalette(file, size, palette);
    PixConvertPal8To32(&src, h.width, rows, dst, palette);
  } else {
    PixConvert24To32(&src, h.width, rows, dst);
  }
  return 1;
}
