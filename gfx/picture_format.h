#pragma once
// The common picture file header and the animation layout: every picture file starts with a
// BITMAPFILEHEADER and a BITMAPINFOHEADER, and the signed byte at offset 28 (the low byte of
// biBitCount) names the picture kind. Readers here check every field against the file's size.
#include <cstddef>
#include <cstdint>
#include <cstring>

// Picture kinds, as the byte at offset 28 reads signed.
enum PictureKind : int {
  kPicIndexRuns = -8,   // palette + run-packed (index, alpha) pixels
  kPicAnimRawFirst = 1, // animation, frame 0 raw B, G, R, later frames colour runs
  kPicAnimCells = 2,    // cell animation: independently sized cells in groups
  kPicAnimRuns = 3,     // animation, every frame colour runs
  kPicPal8 = 8,         // palette + index rows
  kPicRgb24 = 24,       // B, G, R rows
  kPicColourRuns = 32,  // colour runs with alpha codes
};

constexpr size_t kPicHeaderSize = 54;
constexpr size_t kPicPaletteOffset = 54;
constexpr size_t kPicPaletteSize = 1024;
constexpr size_t kAnimOffsetTable = 66;
constexpr size_t kCellHeaderSize = 17;  // x, y, width, height (u32 each), group key
// A width or height outside 1..32767 is refused.
constexpr int kMaxPictureSide = 32767;
// The largest decoded picture (all its blocks together) a loader accepts: as much as the largest
// file a work buffer holds, 64 screens. It keeps a few header bytes from asking for gigabytes.
constexpr uint64_t kMaxPictureBytes = 235931648;

inline uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t ReadU32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

struct PictureHeader {
  int kind = 0;              // the signed byte at 28
  uint32_t pixelOffset = 0;  // bfOffBits
  int32_t width = 0;         // biWidth
  int32_t storedHeight = 0;  // biHeight as stored: positive means bottom row first
  int32_t height = 0;        // its absolute value
  bool bottomUp() const { return storedHeight > 0; }
};

// False when the file is shorter than the two headers.
bool ReadPictureHeader(const uint8_t* file, size_t size, PictureHeader* out);
// Width and height both within 1..32767.
bool PictureSidesValid(int64_t width, int64_t height);
// True when [offset, offset + length) lies within a file of `size` bytes (64-bit arithmetic).
inline bool InFile(uint64_t offset, uint64_t length, size_t size) {
  return offset <= size && length <= size - offset;
}

// The 256-entry palette at offset 54 into out (1024 bytes), zero beyond the end of a short file.
void CopyFilePalette(const uint8_t* file, size_t size, void* out);

// The animation layout of kinds 1, 2 and 3 after the common header.
struct AnimLayout {
  uint16_t sequences = 0;      // u16 at 56: sequences (kinds 1, 3) or groups (kind 2)
  uint16_t frames = 0;         // u16 at 58: frames or cells
  uint32_t stepTableSize = 0;  // u32 at 62, bytes
  const uint8_t* offsetTable = nullptr;  // 4 x frames bytes at 66
  const uint8_t* stepTable = nullptr;    // stepTableSize bytes after the offset table
  uint32_t FrameOffset(int k) const { return ReadU32(offsetTable + 4 * k); }
};
// False when the offset table or the step table does not lie within the file, or when there
// are no frames.
bool ReadAnimLayout(const uint8_t* file, size_t size, AnimLayout* out);

// One entry of a step table: a byte nothing reads, a type byte, a u16 length n, then n u16 frame
// (cell) numbers.
struct StepEntry {
  uint8_t type = 0;
  uint16_t length = 0;
  const uint8_t* numbers = nullptr;  // 2 x length bytes, little-endian
  uint16_t Number(int j) const { return ReadU16(numbers + 2 * j); }
};
// Entry n of a step table of `bytes` bytes; false when entry n, numbers included, does not lie
// wholly within the table.
bool FindStepEntry(const void* table, size_t bytes, int n, StepEntry* out);

// A heap copy of the file's step table (private heap, freed with ZorFree), or null when memory
// runs out. An empty table still gets a block.
uint16_t* CopyStepTable(const AnimLayout& layout);
