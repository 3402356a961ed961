#include "gfx/GrpFile.h"
#include "gfx/picture_format.h"
#include "gfx/pixel_decode.h"

int GrpDecodeAbm(const uint8_t* file, size_t size, CBuffer* dst) {
  PictureHeader h;
  if (!ReadPictureHeader(file, size, &h)) return 0;
  // Only the two run kinds are decoded here; any other kind is a failure, so that no caller shows
  // the untouched buffer as if it were the picture.
  if (h.kind != kPicIndexRuns && h.kind != kPicColourRuns) return 0;
  if (!PictureSidesValid(h.width, h.height) || h.pixelOffset > size) return 0;
  if (!dst->m_pBits || dst->m_nBytesPerPixel != 4 || dst->Width() < h.width || dst->Height() < h.height) return 0;
  const PixelTarget target{dst->m_pBits, h.width, h.height, dst->m_nPitch};
  const uint8_t* data = file + h.pixelOffset;
  const size_t dataSize = size - h.pixelOffset;
  if (h.kind == kPicColourRuns) {
    DecodeColourRuns(data, dataSize, target);
  } else {
    uint8_t palette[kPicPaletteSize];
    CopyFilePalette(file, size, palette);
    DecodeIndexRunsToPixels(data, dataSize, palette, target);
  }
  return 1;
}
