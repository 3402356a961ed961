/*
 * Builds a whole RIFF AVI in memory from the inside out: a chunk's body is filled first, then
 * Chunk or List wraps it and takes the size field from the finished bytes, so no size is patched
 * afterwards. WriteRawAvi makes the header list, appends picture and sound chunks in turn while
 * its lambda notes each one for the index, and joins the parts under the RIFF tag at the end.
 * Numbers are little-endian, as RIFF requires. The order of the Put calls is the file layout
 * itself, so a call moved or dropped shifts the fields after it.
 */
#include "tests/support/avi_writer.h"

#include <string>

namespace zor_test {

namespace {

void Put32(std::vector<uint8_t>* o, uint32_t v) {
  for (int i = 0; i < 4; ++i) o->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>* o, uint16_t v) {
  o->push_back(static_cast<uint8_t>(v));
  o->push_back(static_cast<uint8_t>(v >> 8));
}
// A byte at a time: gcc 12 takes a range insert into an empty vector for an overflow.
void PutTag(std::vector<uint8_t>* o, const char* tag) {
  for (int i = 0; i < 4; ++i) o->push_back(static_cast<uint8_t>(tag[i]));
}

// A chunk: its tag, its size, its bytes, a pad byte to an even size.
std::vector<uint8_t> Chunk(const char* tag, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> o;
  PutTag(&o, tag);
  // The size leaves out the pad byte: a body of 5 bytes gives size 5 and a chunk of 14 bytes.
  Put32(&o, static_cast<uint32_t>(body.size()));
  o.insert(o.end(), body.begin(), body.end());
  if (body.size() & 1) o.push_back(0);
  return o;
}
// The kind tag is part of the body, so the LIST size is 4 more than the bytes of the chunks
// inside.
std::vector<uint8_t> List(const char* kind, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> b;
  PutTag(&b, kind);
  b.insert(b.end(), body.begin(), body.end());
  return Chunk("LIST", b);
}
void Append(std::vector<uint8_t>* o, const std::vector<uint8_t>& b) { o->insert(o->end(), b.begin(), b.end()); }

// Rate divided by scale gives the units per second, and length counts those same units. A
// sampleSize of 0 is for streams whose chunks hold one sample each, such as the frames here.
std::vector<uint8_t> StreamHeader(const char* type, uint32_t scale, uint32_t rate, uint32_t length,
                                  uint32_t sampleSize, uint32_t bufferSize, int w, int h) {
  std::vector<uint8_t> s;
  PutTag(&s, type);
  Put32(&s, 0);  // handler: none (uncompressed)
  Put32(&s, 0);  // flags
  Put16(&s, 0);  // priority
  Put16(&s, 0);  // language
  Put32(&s, 0);  // initial frames
  Put32(&s, scale);
  Put32(&s, rate);
  Put32(&s, 0);  // start
  Put32(&s, length);
  Put32(&s, bufferSize);
  Put32(&s, 0xFFFFFFFFu);  // quality: default
  Put32(&s, sampleSize);
  for (int v : {0, 0, w, h}) Put16(&s, static_cast<uint16_t>(v));
  return s;
}

}  // namespace

std::vector<uint8_t> WriteRawAvi(const RawAviSpec& spec) {
  // Rounds a row up to a multiple of 4: width 5 gives 15 bytes, stored as 16.
  const int stride = (spec.width * 3 + 3) & ~3;
  const uint32_t frameBytes = static_cast<uint32_t>(stride * spec.height);
  // The division comes first, so the result is a whole number of 2-byte samples: 22050 at 10 fps
  // gives 2205 samples, 4410 bytes. The rate of frames must not be 0.
  const uint32_t soundBytes = spec.soundRate > 0 ? static_cast<uint32_t>(spec.soundRate / spec.fps * 2) : 0;
  const int streams = spec.soundRate > 0 ? 2 : 1;

  std::vector<uint8_t> avih;
  // Microseconds per frame: 10 fps gives 100000.
  Put32(&avih, static_cast<uint32_t>(1000000 / spec.fps));
  Put32(&avih, (frameBytes + soundBytes) * static_cast<uint32_t>(spec.fps));
  Put32(&avih, 0);
  Put32(&avih, spec.index ? 0x10u : 0u);  // has an index
  Put32(&avih, static_cast<uint32_t>(spec.frames));
  Put32(&avih, 0);
  Put32(&avih, static_cast<uint32_t>(streams));
  Put32(&avih, frameBytes);
  Put32(&avih, static_cast<uint32_t>(spec.width));
  Put32(&avih, static_cast<uint32_t>(spec.height));
  for (int i = 0; i < 4; ++i) Put32(&avih, 0);

  std::vector<uint8_t> bih;
  Put32(&bih, 40);
  Put32(&bih, static_cast<uint32_t>(spec.width));
  // A positive height tells readers that the bottom row comes first.
  Put32(&bih, static_cast<uint32_t>(spec.height));
  Put16(&bih, 1);
  Put16(&bih, 24);
  Put32(&bih, 0);  // BI_RGB
  Put32(&bih, frameBytes);
  for (int i = 0; i < 4; ++i) Put32(&bih, 0);

  std::vector<uint8_t> hdrl = Chunk("avih", avih);
  std::vector<uint8_t> vstrl = Chunk("strh", StreamHeader("vids", 1, static_cast<uint32_t>(spec.fps),
                                                          static_cast<uint32_t>(spec.frames), 0, frameBytes,
                                                          spec.width, spec.height));
  Append(&vstrl, Chunk("strf", bih));
  Append(&hdrl, List("strl", vstrl));
  if (spec.soundRate > 0) {
    std::vector<uint8_t> wfx;
    Put16(&wfx, 1);  // PCM
    Put16(&wfx, 1);
    Put32(&wfx, static_cast<uint32_t>(spec.soundRate));
    Put32(&wfx, static_cast<uint32_t>(spec.soundRate * 2));
    Put16(&wfx, 2);
    Put16(&wfx, 16);
    // Scale is the bytes per sample and rate the bytes per second, so their quotient is the sample
    // rate. The length is in samples: three frames of 4410 bytes make 6615.
    std::vector<uint8_t> astrl = Chunk("strh", StreamHeader("auds", 2, static_cast<uint32_t>(spec.soundRate * 2),
                                                            soundBytes * static_cast<uint32_t>(spec.frames) / 2, 2,
                                                            soundBytes, 0, 0));
    Append(&astrl, Chunk("strf", wfx));
    Append(&hdrl, List("strl", astrl));
  }

  std::vector<uint8_t> movi, idx;
  uint32_t offset = 4;  // from the "movi" tag
  // The entry takes the offset before it grows, so it points at the chunk's own header. The offset
  // then moves by the whole chunk, header and pad included, while the entry's size is the body
  // alone. Frames of 384 bytes without sound lie at 4, 396 and 788.
  auto add = [&](const char* tag, const std::vector<uint8_t>& body) {
    PutTag(&idx, tag);
    Put32(&idx, 0x10);  // a key frame
    Put32(&idx, offset);
    Put32(&idx, static_cast<uint32_t>(body.size()));
    std::vector<uint8_t> c = Chunk(tag, body);
    offset += static_cast<uint32_t>(c.size());
    Append(&movi, c);
  };
  for (int k = 0; k < spec.frames; ++k) {
    // One value fills all three colour bytes, hence grey. It wraps at a byte: frame 10 has level
    // 240, frame 11 level 4.
    add("00db", std::vector<uint8_t>(frameBytes, static_cast<uint8_t>(40 + 20 * k)));
    if (spec.soundRate > 0) add("01wb", std::vector<uint8_t>(soundBytes, 0));
  }

  std::vector<uint8_t> body;
  PutTag(&body, "AVI ");
  Append(&body, List("hdrl", hdrl));
  Append(&body, List("movi", movi));
  if (spec.index) Append(&body, Chunk("idx1", idx));
  return Chunk("RIFF", body);
}

}  // namespace zor_test
