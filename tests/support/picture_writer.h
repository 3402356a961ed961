#pragma once
// Writes the game's picture files for tests, fuzz seeds and the sample game: bitmaps (8-bit and
// 24-bit, bottom-up or top-down, rows tight or padded to 4 bytes), the run-packed .abm kinds -8
// and 32, the animations of kinds 1, 3 (frames) and 2 (cells in groups) with their step tables,
// and .msk transition masks. Every file starts with a BITMAPFILEHEADER and a BITMAPINFOHEADER
// whose bit-count byte (offset 28) names the kind. All integers little-endian.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor_test {

struct Rgba {
  uint8_t b = 0, g = 0, r = 0, a = 0;
  bool operator==(const Rgba&) const = default;
};
using Pixels = std::vector<Rgba>;  // rows top first, width x height

// A deterministic picture with opaque, transparent (colour 0) and half-transparent pixels, so
// that every run code appears when it is packed.
Pixels PatternPixels(int width, int height, int seed);

// 256 entries (B, G, R, unused); missing entries are written as 0.
using Palette = std::vector<Rgba>;
Palette GreyPalette();

// The 54-byte header. storedHeight is biHeight as written (negative: rows top first).
std::vector<uint8_t> PictureHeaderBytes(int kind, int width, int storedHeight, uint32_t pixelOffset,
                                        uint32_t fileSize);

// Raw code streams, for hand-made (and malformed) run data. Counts are one byte.
class RunStream {
 public:
  RunStream& Zero(uint8_t count);                           // code 0, count
  RunStream& Copy(const std::vector<uint8_t>& bytes);       // code 255, count, bytes (at most 255)
  RunStream& Single(uint8_t code, uint8_t value);           // any other code, one byte
  RunStream& Raw(const std::vector<uint8_t>& bytes);        // bytes as they are
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

// The colour run format for 32-bit pixels: alpha 255 as copied runs, alpha 0 as zero runs (the
// colour becomes 0), any other alpha as three single codes.
std::vector<uint8_t> EncodeColourRuns(const Pixels& pixels);
// The index run format: alpha 0 as zero runs (index 0), alpha 255 as copied runs, else singles.
std::vector<uint8_t> EncodeIndexRuns(const std::vector<uint8_t>& indices, const std::vector<uint8_t>& alpha);

struct BmpOptions {
  bool topDown = false;  // rows top first, negative biHeight
  bool padRows = false;  // rows padded to a multiple of 4 bytes
};
std::vector<uint8_t> WriteBmp8(int width, int height, const std::vector<uint8_t>& indices, const Palette& palette,
                               BmpOptions options = {});
std::vector<uint8_t> WriteBmp24(int width, int height, const Pixels& pixels, BmpOptions options = {});
// A transition mask: an 8-bit bottom-up bitmap with a grey palette, one value per pixel.
std::vector<uint8_t> WriteMsk(int width, int height, const std::vector<uint8_t>& values);

// Kind -8: palette, then index runs.
std::vector<uint8_t> WriteAbmIndexed(int width, int height, const std::vector<uint8_t>& indices,
                                     const std::vector<uint8_t>& alpha, const Palette& palette);
// Kind 32: colour runs.
std::vector<uint8_t> WriteAbm32(int width, int height, const Pixels& pixels);
// A still picture of either run kind around a hand-made stream.
std::vector<uint8_t> WriteAbmStream(int kind, int width, int height, const std::vector<uint8_t>& stream,
                                    const Palette& palette = {});

// One step-table entry: the type byte (2 marks a mouth group) and its frame or cell numbers.
struct StepEntrySpec {
  uint8_t type = 0;
  std::vector<uint16_t> numbers;
};
std::vector<uint8_t> StepTableBytes(const std::vector<StepEntrySpec>& entries);

// Kinds 1 (frame 0 raw B, G, R) and 3: frames of width x height. sequences defaults to the
// number of step entries.
struct AnimSpec {
  int kind = 3;
  int width = 0, height = 0;
  std::vector<Pixels> frames;
  std::vector<StepEntrySpec> steps;
  int sequences = -1;
};
std::vector<uint8_t> WriteAbmAnim(const AnimSpec& spec);

// Kind 2: cells with their header (x, y in the first cell's picture, size, group key).
struct CellSpec {
  uint32_t x = 0, y = 0, width = 0, height = 0;
  uint8_t key = 0;
  Pixels pixels;
};
struct CellAnimSpec {
  std::vector<CellSpec> cells;
  std::vector<StepEntrySpec> steps;
  int groups = -1;  // defaults to the number of distinct runs of keys
};
std::vector<uint8_t> WriteAbmCells(const CellAnimSpec& spec);

// The animation layout around frame data given as raw bytes (for malformed files): the header
// of `kind` with width x height, counts, step table, then each frame's bytes, their offsets
// written into the table (or taken from `offsets` when it is not empty).
std::vector<uint8_t> WriteAnimRaw(int kind, int width, int height, uint16_t sequences,
                                  const std::vector<std::vector<uint8_t>>& frames,
                                  const std::vector<uint8_t>& stepTable, const std::vector<uint32_t>& offsets = {});

}  // namespace zor_test
