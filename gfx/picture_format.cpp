/*
 * Reads the header, palette and animation tables of a picture file held in memory, checking
 * lengths against the file size before reading. ReadAnimLayout leaves pointers into the file's
 * bytes, which FindStepEntry can walk and CopyStepTable duplicates, so the file has to stay in
 * memory while the layout is used.
 */
#include "gfx/picture_format.h"

#include "base/heap.h"

bool ReadPictureHeader(const uint8_t* file, size_t size, PictureHeader* out) {
  if (!file || size < kPicHeaderSize) return false;
  out->kind = static_cast<int8_t>(file[28]);
  out->pixelOffset = ReadU32(file + 10);
  out->width = static_cast<int32_t>(ReadU32(file + 18));
  out->storedHeight = static_cast<int32_t>(ReadU32(file + 22));
  int64_t h = out->storedHeight;
  // The negation is done in 64 bits since -2147483648 has no positive int32 counterpart; it
  // becomes 2147483647, while -720 becomes 720.
  out->height = static_cast<int32_t>(h < 0 ? (-h > INT32_MAX ? INT32_MAX : -h) : h);
  return true;
}

bool PictureSidesValid(int64_t width, int64_t height) {
  return width >= 1 && width <= kMaxPictureSide && height >= 1 && height <= kMaxPictureSide;
}

void CopyFilePalette(const uint8_t* file, size_t size, void* out) {
  std::memset(out, 0, kPicPaletteSize);
  // Without this return the unsigned subtraction below would wrap for a file that ends before the
  // palette.
  if (size <= kPicPaletteOffset) return;
  size_t have = size - kPicPaletteOffset < kPicPaletteSize ? size - kPicPaletteOffset : kPicPaletteSize;
  std::memcpy(out, file + kPicPaletteOffset, have);
}

bool ReadAnimLayout(const uint8_t* file, size_t size, AnimLayout* out) {
  if (size < kAnimOffsetTable) return false;
  out->sequences = ReadU16(file + 56);
  out->frames = ReadU16(file + 58);
  out->stepTableSize = ReadU32(file + 62);
  if (out->frames == 0) return false;
  uint64_t tableBytes = 4ull * out->frames;
  if (!InFile(kAnimOffsetTable, tableBytes, size)) return false;
  if (!InFile(kAnimOffsetTable + tableBytes, out->stepTableSize, size)) return false;
  out->offsetTable = file + kAnimOffsetTable;
  out->stepTable = file + kAnimOffsetTable + tableBytes;
  return true;
}

// Entries vary in length, so entry n is reached by stepping over those before it; out is written
// just on success.
bool FindStepEntry(const void* table, size_t bytes, int n, StepEntry* out) {
  if (!table || n < 0) return false;
  const auto* p = static_cast<const uint8_t*>(table);
  size_t pos = 0;
  for (int k = 0;; ++k) {
    if (bytes - pos < 4 || pos > bytes) return false;
    uint16_t length = ReadU16(p + pos + 2);
    // A length of 3 makes the entry 10 bytes: 4 of header and 3 two-byte numbers.
    size_t need = 4 + 2 * static_cast<size_t>(length);
    if (bytes - pos < need) return false;
    if (k == n) {
      out->type = p[pos + 1];
      out->length = length;
      out->numbers = p + pos + 4;
      return true;
    }
    pos += need;
  }
}

uint16_t* CopyStepTable(const AnimLayout& layout) {
  auto* copy = static_cast<uint16_t*>(ZorTryAlloc(layout.stepTableSize + 2));
  if (copy && layout.stepTableSize) std::memcpy(copy, layout.stepTable, layout.stepTableSize);
  return copy;
}
