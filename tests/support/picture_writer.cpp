/*
 * Builds each file in memory as a byte vector: the 54-byte header, then palette, tables and pixel
 * data in file order, with the total size patched in once the length is known. Run-packed pixels
 * pass through EncodeRuns, which feeds a RunStream. The animation writers pack each frame or cell
 * on its own and leave the layout to WriteAnimRaw. The bitmap writers index their input by width
 * and height, so it must hold at least that many elements.
 */
#include "tests/support/picture_writer.h"

#include <algorithm>

namespace zor_test {

namespace {

// Overwrites bytes that must already exist, low byte first; the Append functions grow the vector
// instead.
void Put16(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  (*out)[at] = static_cast<uint8_t>(v);
  (*out)[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
// Only the low 16 bits are kept: 65537 is written as 1.
void Append16(std::vector<uint8_t>* out, uint32_t v) {
  out->push_back(static_cast<uint8_t>(v));
  out->push_back(static_cast<uint8_t>(v >> 8));
}
void Append32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
// Always adds 1024 bytes, so the pixel offset does not depend on how many colours the palette has.
void AppendPalette(std::vector<uint8_t>* out, const Palette& palette) {
  for (size_t i = 0; i < 256; ++i) {
    Rgba c = i < palette.size() ? palette[i] : Rgba{};
    out->insert(out->end(), {c.b, c.g, c.r, 0});
  }
}
// Offset 2 is the header's file size. Call it after the last append, or the size falls short.
void FixFileSize(std::vector<uint8_t>* file) { Put32(file, 2, static_cast<uint32_t>(file->size())); }

// Greedy run encoder shared by both formats: kind(i) is 0 (zero run), 255 (copied run) or the
// single code; bytes(i) the bytes of element i.
template <typename Kind, typename Bytes>
std::vector<uint8_t> EncodeRuns(size_t count, size_t bytesPer, Kind kind, Bytes bytes) {
  RunStream s;
  size_t i = 0;
  while (i < count) {
    uint8_t k = kind(i);
    if (k == 0 || k == 255) {
      std::vector<uint8_t> run;
      // A count is one byte and counts bytes, not elements. With 3 bytes per pixel a run holds at
      // most 85 pixels, so no pixel is split: 100 transparent pixels become zero runs of 255 and
      // 45.
      const size_t maxElems = 255 / bytesPer;
      while (i < count && kind(i) == k && run.size() / bytesPer < maxElems) {
        auto b = bytes(i);
        run.insert(run.end(), b.begin(), b.end());
        ++i;
      }
      // For a zero run the collected bytes serve only for their number; their values are lost.
      if (k == 0) {
        s.Zero(static_cast<uint8_t>(run.size()));
      } else {
        s.Copy(run);
      }
    } else {
      // The code is repeated before each byte: alpha 128 with B, G, R of 1, 2, 3 gives 128 1 128 2
      // 128 3.
      for (uint8_t b : bytes(i)) s.Single(k, b);
      ++i;
    }
  }
  return s.Bytes();
}

}  // namespace

Pixels PatternPixels(int width, int height, int seed) {
  Pixels px(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t v = static_cast<uint32_t>(x * 7 + y * 13 + seed * 31);
      Rgba p{static_cast<uint8_t>(v), static_cast<uint8_t>(v * 3 + 1), static_cast<uint8_t>(v * 5 + 2), 255};
      // Bands three pixels wide, moved along by one band per row. With seed 0, row 0 has x 0 to 2
      // in band 0 (opaque), 3 to 5 in band 1 (transparent) and 9 to 11 in band 3 (partial alpha).
      uint32_t band = (static_cast<uint32_t>(x + seed) / 3 + static_cast<uint32_t>(y)) % 5;
      // Zero runs carry no colour, so a transparent pixel must be all 0 to compare equal after
      // unpacking.
      if (band == 1) p = Rgba{0, 0, 0, 0};
      // The range is 1 to 254, clear of the two run codes: at x 9, y 0, seed 0, v is 63 and alpha
      // 64.
      if (band == 3) p.a = static_cast<uint8_t>(1 + (v % 254));
      px[static_cast<size_t>(y) * width + x] = p;
    }
  }
  return px;
}

Palette GreyPalette() {
  Palette p(256);
  for (int i = 0; i < 256; ++i) p[i] = Rgba{static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i), 0};
  return p;
}

std::vector<uint8_t> PictureHeaderBytes(int kind, int width, int storedHeight, uint32_t pixelOffset,
                                        uint32_t fileSize) {
  std::vector<uint8_t> h(54, 0);
  h[0] = 'B';
  h[1] = 'M';
  Put32(&h, 2, fileSize);
  Put32(&h, 10, pixelOffset);
  // The info header's own size; with the 14 bytes before it, that makes 54.
  Put32(&h, 14, 40);
  Put32(&h, 18, static_cast<uint32_t>(width));
  // A negative height is stored in two's complement: -8 becomes 0xFFFFFFF8.
  Put32(&h, 22, static_cast<uint32_t>(storedHeight));
  Put16(&h, 26, 1);
  // The kind is narrowed to one byte first, so -8 is written as 248 and the byte at offset 29
  // stays 0 instead of taking the sign.
  Put16(&h, 28, static_cast<uint8_t>(static_cast<int8_t>(kind)));
  return h;
}

RunStream& RunStream::Zero(uint8_t count) {
  bytes_.insert(bytes_.end(), {0, count});
  return *this;
}
RunStream& RunStream::Copy(const std::vector<uint8_t>& bytes) {
  // Bytes past 255 are dropped so that the count matches what follows; EncodeRuns splits longer
  // runs beforehand.
  size_t n = std::min<size_t>(bytes.size(), 255);
  bytes_.push_back(255);
  bytes_.push_back(static_cast<uint8_t>(n));
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.begin() + n);
  return *this;
}
RunStream& RunStream::Single(uint8_t code, uint8_t value) {
  bytes_.insert(bytes_.end(), {code, value});
  return *this;
}
RunStream& RunStream::Raw(const std::vector<uint8_t>& bytes) {
  bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  return *this;
}

// The picture is one sequence of pixels, so a run may cross the end of a row.
std::vector<uint8_t> EncodeColourRuns(const Pixels& pixels) {
  return EncodeRuns(
      pixels.size(), 3, [&](size_t i) { return pixels[i].a; },
      [&](size_t i) { return std::vector<uint8_t>{pixels[i].b, pixels[i].g, pixels[i].r}; });
}

// alpha needs an entry for each index. Where it is 0, the index itself is not stored.
std::vector<uint8_t> EncodeIndexRuns(const std::vector<uint8_t>& indices, const std::vector<uint8_t>& alpha) {
  return EncodeRuns(
      indices.size(), 1, [&](size_t i) { return alpha[i]; },
      [&](size_t i) { return std::vector<uint8_t>{indices[i]}; });
}

std::vector<uint8_t> WriteBmp8(int width, int height, const std::vector<uint8_t>& indices, const Palette& palette,
                               BmpOptions options) {
  const uint32_t offset = 54 + 1024;
  std::vector<uint8_t> file = PictureHeaderBytes(8, width, options.topDown ? -height : height, offset, 0);
  AppendPalette(&file, palette);
  // Rounds up to a multiple of 4: width 5 gives a pitch of 8, the last three bytes being 0.
  const int pitch = options.padRows ? (width + 3) & ~3 : width;
  for (int r = 0; r < height; ++r) {
    // Input rows are top first, so a bottom-up file starts with row height - 1.
    int y = options.topDown ? r : height - 1 - r;
    for (int x = 0; x < pitch; ++x) file.push_back(x < width ? indices[y * width + x] : 0);
  }
  FixFileSize(&file);
  return file;
}

std::vector<uint8_t> WriteBmp24(int width, int height, const Pixels& pixels, BmpOptions options) {
  std::vector<uint8_t> file = PictureHeaderBytes(24, width, options.topDown ? -height : height, 54, 0);
  // Padding counts bytes, not pixels: width 5 takes 15 bytes, padded to 16.
  const int pitch = options.padRows ? (3 * width + 3) & ~3 : 3 * width;
  for (int r = 0; r < height; ++r) {
    int y = options.topDown ? r : height - 1 - r;
    for (int x = 0; x < width; ++x) {
      const Rgba& p = pixels[y * width + x];
      file.insert(file.end(), {p.b, p.g, p.r});
    }
    for (int pad = 3 * width; pad < pitch; ++pad) file.push_back(0);
  }
  FixFileSize(&file);
  return file;
}

std::vector<uint8_t> WriteMsk(int width, int height, const std::vector<uint8_t>& values) {
  return WriteBmp8(width, height, values, GreyPalette());
}

std::vector<uint8_t> WriteAbmStream(int kind, int width, int height, const std::vector<uint8_t>& stream,
                                    const Palette& palette) {
  // Only kind -8 has a palette; for other kinds the argument is ignored and the stream starts at
  // 54.
  const bool indexed = kind == -8;
  std::vector<uint8_t> file = PictureHeaderBytes(kind, width, height, indexed ? 54 + 1024 : 54, 0);
  if (indexed) AppendPalette(&file, palette);
  file.insert(file.end(), stream.begin(), stream.end());
  FixFileSize(&file);
  return file;
}

std::vector<uint8_t> WriteAbmIndexed(int width, int height, const std::vector<uint8_t>& indices,
                                     const std::vector<uint8_t>& alpha, const Palette& palette) {
  return WriteAbmStream(-8, width, height, EncodeIndexRuns(indices, alpha), palette);
}

std::vector<uint8_t> WriteAbm32(int width, int height, const Pixels& pixels) {
  return WriteAbmStream(32, width, height, EncodeColourRuns(pixels));
}

// Each entry takes 4 bytes plus 2 per number: type 2 with numbers 5 and 6 gives 0 2 2 0 5 0 6 0.
std::vector<uint8_t> StepTableBytes(const std::vector<StepEntrySpec>& entries) {
  std::vector<uint8_t> out;
  for (const StepEntrySpec& e : entries) {
    out.push_back(0);
    out.push_back(e.type);
    Append16(&out, static_cast<uint32_t>(e.numbers.size()));
    for (uint16_t n : e.numbers) Append16(&out, n);
  }
  return out;
}

std::vector<uint8_t> WriteAnimRaw(int kind, int width, int height, uint16_t sequences,
                                  const std::vector<std::vector<uint8_t>>& frames,
                                  const std::vector<uint8_t>& stepTable, const std::vector<uint32_t>& offsets) {
  std::vector<uint8_t> file = PictureHeaderBytes(kind, width, height, 54, 0);
  Append16(&file, 0);
  Append16(&file, sequences);
  Append16(&file, static_cast<uint32_t>(frames.size()));
  Append16(&file, 0);
  Append32(&file, static_cast<uint32_t>(stepTable.size()));
  // The offset table starts at 66, after the header and 12 bytes of counts. Its space is reserved
  // here and filled in as each frame's position becomes known.
  size_t table = file.size();
  file.resize(file.size() + 4 * frames.size());
  file.insert(file.end(), stepTable.begin(), stepTable.end());
  for (size_t k = 0; k < frames.size(); ++k) {
    // Offsets count from the start of the file. A given offset changes only the table entry, not
    // where the bytes go; frames beyond the end of `offsets` get their real position.
    uint32_t at = k < offsets.size() ? offsets[k] : static_cast<uint32_t>(file.size());
    Put32(&file, table + 4 * k, at);
    file.insert(file.end(), frames[k].begin(), frames[k].end());
  }
  FixFileSize(&file);
  return file;
}

std::vector<uint8_t> WriteAbmAnim(const AnimSpec& spec) {
  std::vector<std::vector<uint8_t>> data;
  for (size_t k = 0; k < spec.frames.size(); ++k) {
    if (k == 0 && spec.kind == 1) {
      std::vector<uint8_t> raw;
      for (const Rgba& p : spec.frames[0]) raw.insert(raw.end(), {p.b, p.g, p.r});
      data.push_back(raw);
    } else {
      data.push_back(EncodeColourRuns(spec.frames[k]));
    }
  }
  // Only a negative value means the default, so 0 or a count that disagrees with the step table
  // can be written on purpose.
  int sequences = spec.sequences >= 0 ? spec.sequences : static_cast<int>(spec.steps.size());
  return WriteAnimRaw(spec.kind, spec.width, spec.height, static_cast<uint16_t>(sequences), data,
                      StepTableBytes(spec.steps));
}

std::vector<uint8_t> WriteAbmCells(const CellAnimSpec& spec) {
  std::vector<std::vector<uint8_t>> data;
  int runs = 0;
  for (size_t k = 0; k < spec.cells.size(); ++k) {
    const CellSpec& c = spec.cells[k];
    // Counts runs of equal neighbouring keys, not distinct keys: 1, 1, 2, 1 makes three.
    if (k == 0 || c.key != spec.cells[k - 1].key) ++runs;
    std::vector<uint8_t> d;
    // Each cell has 17 bytes before its runs: four 32-bit fields and the key.
    for (uint32_t v : {c.x, c.y, c.width, c.height}) Append32(&d, v);
    d.push_back(c.key);
    std::vector<uint8_t> px = EncodeColourRuns(c.pixels);
    d.insert(d.end(), px.begin(), px.end());
    data.push_back(d);
  }
  // The first cell sets the size in the file header; without cells it is 0 x 0.
  const CellSpec first = spec.cells.empty() ? CellSpec{} : spec.cells[0];
  int groups = spec.groups >= 0 ? spec.groups : runs;
  return WriteAnimRaw(2, static_cast<int>(first.width), static_cast<int>(first.height), static_cast<uint16_t>(groups),
                      data, StepTableBytes(spec.steps));
}

}  // namespace zor_test
