/*
 * Builds a QuickTime movie box by box, innermost first, since MovBox needs the finished body for
 * its size. WriteRawMov puts the samples ahead of the movie box that describes them. ReferTracksTo
 * takes such a movie, or another with the same order, and has Rebuild copy the movie box with a
 * new data reference in each track. The sample data must not move in this, because the tables hold
 * absolute file offsets.
 */
#include "tests/support/mov_writer.h"

#include <cstddef>
#include <cstring>

namespace zor_test {

namespace {

// Most significant byte first, as QuickTime stores numbers; Get32 reads the same order back.
void Put32(std::vector<uint8_t>* o, uint32_t v) {
  for (int i = 3; i >= 0; --i) o->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* o, uint16_t v) {
  o->push_back(static_cast<uint8_t>(v >> 8));
  o->push_back(static_cast<uint8_t>(v));
}
// A byte at a time: gcc 12 takes a range insert into an empty vector for an overflow.
void PutTag(std::vector<uint8_t>* o, const char* tag) {
  for (int i = 0; i < 4; ++i) o->push_back(static_cast<uint8_t>(tag[i]));
}
void PutZeros(std::vector<uint8_t>* o, size_t n) { o->insert(o->end(), n, 0); }
// Grown and copied into, for the same reason.
void Append(std::vector<uint8_t>* o, const std::vector<uint8_t>& b) {
  if (b.empty()) return;
  const size_t at = o->size();
  o->resize(at + b.size());
  std::memcpy(o->data() + at, b.data(), b.size());
}
// The casts come before the shifts, because a byte promoted to int would overflow when 0x80 or
// more is shifted by 24.
uint32_t Get32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 | p[3];
}


// The identity matrix: the 1.0 of the last column is 0x40000000, as that column has 30 fraction
// bits where the others have 16.
void PutMatrix(std::vector<uint8_t>* o) {
  for (uint32_t v : {0x10000u, 0u, 0u, 0u, 0x10000u, 0u, 0u, 0u, 0x40000000u}) Put32(o, v);
}

std::vector<uint8_t> VideoSampleEntry(const RawMovShape& shape) {
  std::vector<uint8_t> e;
  PutZeros(&e, 6);
  // References count from 1. ReferTracksTo also writes a single entry, so this number still holds
  // after a rewrite.
  Put16(&e, 1);  // data reference 1
  PutZeros(&e, 16);  // version, revision, vendor, temporal and spatial quality
  Put16(&e, static_cast<uint16_t>(shape.width));
  Put16(&e, static_cast<uint16_t>(shape.height));
  // Fixed point with 16 fraction bits: 0x48 is 72.
  Put32(&e, 0x480000);  // 72 dpi
  Put32(&e, 0x480000);
  Put32(&e, 0);
  Put16(&e, 1);  // frames a sample
  PutZeros(&e, 32);  // compressor name
  Put16(&e, 24);
  Put16(&e, 0xFFFF);  // no colour table
  return MovBox("raw ", e);
}

std::vector<uint8_t> DataRefEntry(DataRefKind kind, const std::string& name) {
  std::vector<uint8_t> b;
  if (kind == DataRefKind::kUrl) {
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    // Flags of 0 say that the data lies in the named file; WriteRawMov sets 1 for data in the
    // movie itself.
    return MovFullBox("url ", 0, b);
  }
  // The record as the Mac OS alias manager wrote it; the names are Pascal strings in fixed fields.
  const std::string volume = "Movies";
  PutZeros(&b, 10);  // creator, size, version, kind
  b.push_back(static_cast<uint8_t>(volume.size()));
  b.insert(b.end(), volume.begin(), volume.end());
  // The field is 28 bytes with its length byte: the 6 letters of the volume leave 21 zeros.
  PutZeros(&b, 27 - volume.size());
  PutZeros(&b, 12);  // volume date, file system, disk, parent folder
  b.push_back(static_cast<uint8_t>(name.size()));
  b.insert(b.end(), name.begin(), name.end());
  // The name must not exceed 63 bytes: the subtraction is unsigned and would wrap to a huge count.
  PutZeros(&b, 63 - name.size());
  PutZeros(&b, 16);  // file number, date, type, creator
  Put16(&b, 1);      // one level up from the alias to the common folder...
  Put16(&b, 1);      // ...one level down to the target
  PutZeros(&b, 16);
  const std::string path = volume + ":" + name;  // type 2: the absolute path
  Put16(&b, 2);
  // The length leaves out the pad byte: "Movies:SECRET.mp4" is stored as 17, with 18 bytes
  // following.
  Put16(&b, static_cast<uint16_t>(path.size()));
  b.insert(b.end(), path.begin(), path.end());
  if (path.size() & 1) b.push_back(0);
  // Type -1 with length 0 ends the list of extra records.
  Put16(&b, 0xFFFF);
  Put16(&b, 0);
  return MovFullBox("alis", 0, b);
}

// The container [at, end) of `data` with the reference under path[depth..] replaced.
std::vector<uint8_t> Rebuild(const std::vector<uint8_t>& data, size_t at, size_t end, size_t depth,
                             const std::vector<uint8_t>& dref, bool* done) {
  // Each depth looks for one name: a match is entered, or replaced at the last depth, and other
  // boxes are copied whole. The loop goes on after a match, so every track it reaches is changed.
  // MovBox recomputes the sizes on the way back up, as the new reference may differ in length.
  static const char* const kPath[] = {"trak", "mdia", "minf", "dinf", "dref"};
  std::vector<uint8_t> out;
  while (end - at >= 8) {
    const size_t size = Get32(&data[at]);
    // Sizes 0 and 1 have special meanings in this format and are not followed; the walk ends
    // there.
    if (size < 8 || size > end - at) break;
    const char* type = reinterpret_cast<const char*>(&data[at + 4]);
    if (std::memcmp(type, kPath[depth], 4) != 0) {
      out.insert(out.end(), data.begin() + at, data.begin() + at + size);
    } else if (depth == 4) {
      Append(&out, dref);
      *done = true;
    } else {
      char tag[5] = {};
      std::memcpy(tag, type, 4);
      Append(&out, MovBox(tag, Rebuild(data, at + 8, at + size, depth + 1, dref, done)));
    }
    at += size;
  }
  // Whatever the walk did not parse is kept byte for byte.
  out.insert(out.end(), data.begin() + at, data.begin() + end);
  return out;
}

}  // namespace

std::vector<uint8_t> MovBox(const char* type, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> o;
  // Unlike a RIFF size, this one counts the 8 header bytes: a body of 12 gives 20.
  Put32(&o, static_cast<uint32_t>(body.size() + 8));
  PutTag(&o, type);
  Append(&o, body);
  return o;
}

std::vector<uint8_t> MovFullBox(const char* type, uint32_t flags, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> b;
  // The word's top byte is the version, which stays 0 while the flags fit in 24 bits.
  Put32(&b, flags);
  Append(&b, body);
  return MovBox(type, b);
}

std::vector<uint8_t> WriteRawMov(const RawMovShape& shape) {
  // Rows are not padded here, so a frame is exactly width times height times 3.
  const uint32_t frameBytes = static_cast<uint32_t>(shape.width * shape.height * 3);
  std::vector<uint8_t> out;
  std::vector<uint8_t> ftyp;
  PutTag(&ftyp, "qt  ");
  Put32(&ftyp, 0x200);
  PutTag(&ftyp, "qt  ");
  Append(&out, MovBox("ftyp", ftyp));
  std::vector<uint8_t> samples;
  for (int k = 0; k < shape.frames; ++k) samples.insert(samples.end(), frameBytes, static_cast<uint8_t>(40 + 20 * k));
  // Skips the header of the box about to be appended. The first box takes 20 bytes, so the samples
  // start at 28.
  const uint32_t first = static_cast<uint32_t>(out.size() + 8);
  Append(&out, MovBox("mdat", samples));

  const uint32_t frames = static_cast<uint32_t>(shape.frames), fps = static_cast<uint32_t>(shape.fps);
  std::vector<uint8_t> mvhd;
  PutZeros(&mvhd, 8);
  // The time scale is the frame rate, so one tick is one frame and the duration equals the frame
  // count: 3 frames at 10 fps last 3 ticks, 0.3 s.
  Put32(&mvhd, fps);
  Put32(&mvhd, frames);
  Put32(&mvhd, 0x10000);
  Put16(&mvhd, 0x100);
  PutZeros(&mvhd, 10);
  PutMatrix(&mvhd);
  PutZeros(&mvhd, 24);
  Put32(&mvhd, 2);  // the next track's id
  std::vector<uint8_t> tkhd;
  PutZeros(&tkhd, 8);
  Put32(&tkhd, 1);  // track id
  Put32(&tkhd, 0);
  Put32(&tkhd, frames);
  PutZeros(&tkhd, 16);  // reserved, layer, group, volume, reserved
  PutMatrix(&tkhd);
  // Track sizes are fixed point with 16 fraction bits, unlike the plain integers in the sample
  // entry.
  Put32(&tkhd, static_cast<uint32_t>(shape.width) << 16);
  Put32(&tkhd, static_cast<uint32_t>(shape.height) << 16);
  std::vector<uint8_t> mdhd;
  PutZeros(&mdhd, 8);
  Put32(&mdhd, fps);
  Put32(&mdhd, frames);
  PutZeros(&mdhd, 4);  // language, quality
  std::vector<uint8_t> hdlr;
  PutTag(&hdlr, "mhlr");
  PutTag(&hdlr, "vide");
  PutZeros(&hdlr, 13);  // manufacturer, flags, mask, an empty name
  std::vector<uint8_t> vmhd;
  PutZeros(&vmhd, 8);
  std::vector<uint8_t> dref;
  Put32(&dref, 1);
  // Flag 1 marks the data as being in this same file, so no name follows.
  Append(&dref, MovFullBox("url ", 1, {}));
  std::vector<uint8_t> stsd, stts, stsc, stsz, stco;
  Put32(&stsd, 1);
  Append(&stsd, VideoSampleEntry(shape));
  // One run covers the movie: all frames, each lasting one tick.
  for (uint32_t v : {1u, frames, 1u}) Put32(&stts, v);
  // One entry: from chunk 1 on, each chunk holds one sample of description 1. This is why the
  // offset table below has one entry per frame.
  for (uint32_t v : {1u, 1u, 1u, 1u}) Put32(&stsc, v);
  // A size other than 0 applies to all samples, so no table of single sizes follows.
  for (uint32_t v : {frameBytes, frames}) Put32(&stsz, v);
  Put32(&stco, frames);
  for (uint32_t k = 0; k < frames; ++k) Put32(&stco, first + k * frameBytes);

  std::vector<uint8_t> stbl;
  for (const auto& b : {MovFullBox("stsd", 0, stsd), MovFullBox("stts", 0, stts), MovFullBox("stsc", 0, stsc),
                        MovFullBox("stsz", 0, stsz), MovFullBox("stco", 0, stco)})
    Append(&stbl, b);
  std::vector<uint8_t> minf = MovFullBox("vmhd", 1, vmhd);
  // This nesting is the path that Rebuild descends.
  Append(&minf, MovBox("dinf", MovFullBox("dref", 0, dref)));
  Append(&minf, MovBox("stbl", stbl));
  std::vector<uint8_t> mdia = MovFullBox("mdhd", 0, mdhd);
  Append(&mdia, MovFullBox("hdlr", 0, hdlr));
  Append(&mdia, MovBox("minf", minf));
  // Flags 3 mark the track as enabled and used in the movie.
  std::vector<uint8_t> trak = MovFullBox("tkhd", 3, tkhd);
  Append(&trak, MovBox("mdia", mdia));
  std::vector<uint8_t> moov = MovFullBox("mvhd", 0, mvhd);
  Append(&moov, MovBox("trak", trak));
  Append(&out, MovBox("moov", moov));
  return out;
}

// Returns false with the movie unchanged when it finds no movie box after the sample data, meets a
// box it cannot follow, or finds no reference to replace.
bool ReferTracksTo(std::vector<uint8_t>* movie, DataRefKind kind, const std::string& name) {
  std::vector<uint8_t> body;
  Put32(&body, 1);
  Append(&body, DataRefEntry(kind, name));
  const std::vector<uint8_t> dref = MovFullBox("dref", 0, body);
  bool sawData = false;
  for (size_t at = 0; movie->size() - at >= 8;) {
    const size_t size = Get32(&(*movie)[at]);
    if (size < 8 || size > movie->size() - at) return false;
    const uint8_t* type = &(*movie)[at + 4];
    if (std::memcmp(type, "mdat", 4) == 0) sawData = true;
    if (std::memcmp(type, "moov", 4) == 0) {
      // With the samples behind it, a movie box of a new length would shift them away from their
      // stored offsets.
      if (!sawData) return false;
      bool done = false;
      std::vector<uint8_t> moov = MovBox("moov", Rebuild(*movie, at + 8, at + size, 0, dref, &done));
      if (!done) return false;
      // The new box is a separate copy and complete by now, so the old one can go.
      movie->erase(movie->begin() + static_cast<ptrdiff_t>(at), movie->begin() + static_cast<ptrdiff_t>(at + size));
      movie->insert(movie->begin() + static_cast<ptrdiff_t>(at), moov.begin(), moov.end());
      return true;
    }
    at += size;
  }
  return false;
}

}  // namespace zor_test
