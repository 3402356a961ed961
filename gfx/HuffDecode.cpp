#include "gfx/HuffDecode.h"

#include <cstring>

namespace {

constexpr uint32_t kFirstInner = 256;
constexpr uint32_t kNodeLimit = 511;  // inner nodes are numbered 256..510
constexpr int kPeekBits = 10;         // the lookup table resolves codes of up to this length at once

struct TreeReader {
  const uint8_t* data;
  size_t bitPos;
  size_t bitEnd;
  uint32_t nextInner = kFirstInner;
  bool failed = false;
  uint16_t child[2][kNodeLimit];

  int Bit() {
    if (bitPos >= bitEnd) {
      failed = true;
      return 0;
    }
    int b = (data[bitPos >> 3] >> (7 - (bitPos & 7))) & 1;
    ++bitPos;
    return b;
  }

  uint32_t Byte() {
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) v = (v << 1) | static_cast<uint32_t>(Bit());
    return v;
  }

  // One node in pre-order: a leaf's byte value or an inner node's number. The depth of the
  // recursion is bounded by the 255 inner nodes a tree may have.
  uint32_t Node() {
    if (failed) return 0;
    if (!Bit()) return Byte();
    if (nextInner >= kNodeLimit) {
      failed = true;
      return 0;
    }
    uint32_t n = nextInner++;
    child[0][n] = static_cast<uint16_t>(Node());
    if (failed) return 0;
    child[1][n] = static_cast<uint16_t>(Node());
    return n;
  }
};

}  // namespace

uint32_t HuffUnpackedSize(const uint8_t* packed, size_t packedSize) {
  if (!packed || packedSize < 4) return 0;
  return static_cast<uint32_t>(packed[0]) | static_cast<uint32_t>(packed[1]) << 8 |
         static_cast<uint32_t>(packed[2]) << 16 | static_cast<uint32_t>(packed[3]) << 24;
}

uint32_t HuffDecode(const uint8_t* packed, size_t packedSize, uint8_t* out, size_t outCap) {
  uint32_t n = HuffUnpackedSize(packed, packedSize);
  if (n == 0 || n > outCap || !out) return 0;

  TreeReader tree{packed + 4, 0, (packedSize - 4) * 8};
  uint32_t root = tree.Node();
  if (tree.failed) return 0;
  if (root < kFirstInner) {
    std::memset(out, static_cast<int>(root), n);
    return n;
  }

  // table[prefix]: the leaf reached by the first kPeekBits bits of a code (value | 0x8000, with
  // the code length above bit 16), or the inner node reached after all of them.
  uint32_t table[1 << kPeekBits];
  for (uint32_t prefix = 0; prefix < (1u << kPeekBits); ++prefix) {
    uint32_t node = root;
    int len = 0;
    while (node >= kFirstInner && len < kPeekBits) {
      node = tree.child[(prefix >> (kPeekBits - 1 - len)) & 1][node];
      ++len;
    }
    table[prefix] = static_cast<uint32_t>(len) << 16 | (node < kFirstInner ? 0x8000u : 0u) | node;
  }

  // The bit buffer holds `count` bits left-aligned; past the end of the data it fills with zero
  // bits, and bitsLeft going negative tells that a code needed more bits than the stream has.
  const uint8_t* pos = packed + 4 + tree.bitPos / 8;
  const uint8_t* end = packed + packedSize;
  int64_t bitsLeft = static_cast<int64_t>(tree.bitEnd - tree.bitPos);
  uint64_t buf = 0;
  int count = 0;
  int skip = static_cast<int>(tree.bitPos & 7);
  auto refill = [&] {
    while (count <= 56) {
      uint64_t b = pos < end ? *pos++ : 0;
      buf |= b << (56 - count);
      count += 8;
    }
  };
  refill();
  buf <<= skip;
  count -= skip;

  for (uint32_t i = 0; i < n; ++i) {
    if (count < kPeekBits) refill();
    uint32_t e = table[buf >> (64 - kPeekBits)];
    int len = static_cast<int>(e >> 16);
    buf <<= len;
    count -= len;
    bitsLeft -= len;
    uint32_t node = e & 0x7FFF;
    if (!(e & 0x8000)) {
      while (node >= kFirstInner) {
        if (count == 0) refill();
        node = tree.child[buf >> 63][node];
        buf <<= 1;
        --count;
        --bitsLeft;
      }
    }
    if (bitsLeft < 0) return 0;
    out[i] = static_cast<uint8_t>(node);
  }
  return n;
}
