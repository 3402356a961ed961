#include "gfx/HuffDecode.h"

#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the unpacker stores two output bytes as one word");

namespace {

constexpr uint32_t kFirstInner = 256;
constexpr uint32_t kNodeLimit = 511;  // inner nodes are numbered 256..510
// The lookup tables resolve the next kTableBits bits at once: one code, or two when both fit.
constexpr int kTableBits = 12;
constexpr uint32_t kTableSize = 1u << kTableBits;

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

// The bit stream after the tree: `count` bits left-aligned in buf, the next byte to take at pos.
// Past the data it reads zero bits; pos keeps counting, so that the bits taken are always
// pos * 8 - count and a stream that ran out shows as more bits taken than it has.
struct BitStream {
  const uint8_t* data;
  size_t size;
  size_t pos;
  uint64_t buf = 0;
  int count = 0;

  // To at least 56 bits, byte by byte.
  void RefillSafe() {
    while (count < 56) {
      const uint64_t b = pos < size ? data[pos] : 0;
      ++pos;
      buf |= b << (56 - count);
      count += 8;
    }
  }
  uint32_t Top() const { return static_cast<uint32_t>(buf >> (64 - kTableBits)); }
  void Take(int bits) {
    buf <<= bits;
    count -= bits;
  }
  bool Overran() const { return pos * 8 - static_cast<size_t>(count) > size * 8; }
};

// One entry of the table of the next kTableBits bits:
//   bits 0..5   bits taken by the entry's codes
//   bits 6..7   codes resolved: 1 or 2; 0 when the first code is longer than the table
//   bits 8..11  length of the first code
//   bits 16..23 the first byte (or, for a longer code, the inner node reached), 24..31 the second
constexpr uint32_t Entry(uint32_t taken, uint32_t codes, uint32_t firstLen, uint32_t first, uint32_t second) {
  return taken | codes << 6 | firstLen << 8 | first << 16 | second << 24;
}
inline uint32_t Codes(uint32_t e) { return (e >> 6) & 3; }
inline int Taken(uint32_t e) { return static_cast<int>(e & 63); }
inline int FirstLen(uint32_t e) { return static_cast<int>((e >> 8) & 15); }

struct CodeTable {
  uint32_t entry[kTableSize];

  // Every prefix resolved to its first code, then paired with the second where that fits.
  void Build(const TreeReader& tree, uint32_t root) {
    Fill(tree, root, 0, 0);
    for (uint32_t p = 0; p < kTableSize; ++p) {
      const uint32_t e = entry[p];
      if (Codes(e) == 0) continue;
      const int len = FirstLen(e);
      const uint32_t next = entry[(p << len) & (kTableSize - 1)];
      // The second lookup sees the remaining bits followed by zeros: its code is real only when
      // its length fits in what is left of the prefix.
      if (Codes(next) != 0 && FirstLen(next) <= kTableBits - len)
        entry[p] = Entry(static_cast<uint32_t>(len + FirstLen(next)), 2, static_cast<uint32_t>(len), (e >> 16) & 0xFF,
                         (next >> 16) & 0xFF);
    }
  }
  // Pre-order over the tree down to the table's depth; a leaf at depth len fills the prefixes it
  // starts. Single entries are written first: the pairing reads them back.
  void Fill(const TreeReader& tree, uint32_t node, uint32_t code, int len) {
    if (node < kFirstInner) {
      const uint32_t span = 1u << (kTableBits - len);
      const uint32_t e = Entry(static_cast<uint32_t>(len), 1, static_cast<uint32_t>(len), node, 0);
      for (uint32_t j = code << (kTableBits - len), end = j + span; j < end; ++j) entry[j] = e;
      return;
    }
    if (len == kTableBits) {
      entry[code] = Entry(kTableBits, 0, 0, node, 0);
      return;
    }
    Fill(tree, tree.child[0][node], code << 1, len + 1);
    Fill(tree, tree.child[1][node], code << 1 | 1, len + 1);
  }
};

// A code longer than the table: the rest of it bit by bit from the inner node the table reached.
uint8_t LongCode(const TreeReader& tree, uint32_t e, BitStream& bits) {
  uint32_t node = (e >> 16) & 0x1FF;
  bits.Take(kTableBits);
  while (node >= kFirstInner) {
    if (bits.count == 0) bits.RefillSafe();
    node = tree.child[bits.buf >> 63][node];
    bits.Take(1);
  }
  return static_cast<uint8_t>(node);
}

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
  CodeTable table;
  table.Build(tree, root);

  BitStream bits{packed, packedSize, 4 + tree.bitPos / 8};
  bits.RefillSafe();
  bits.Take(static_cast<int>(tree.bitPos & 7));

  uint32_t i = 0;
  // While eight more bytes of data and of output remain: a refill to 56 bits or more, then four
  // lookups of at most kTableBits bits, each writing two bytes and keeping one or two. The bit
  // buffer lives in locals here: the output bytes could alias anything whose address is taken.
  {
    uint64_t buf = bits.buf;
    int count = bits.count;
    size_t pos = bits.pos;
    const uint32_t* entry = table.entry;
    while (n - i >= 8 && pos + 8 <= packedSize) {
      uint64_t v;
      std::memcpy(&v, packed + pos, 8);
      // One load for the refill; the bits it puts below the count are the data's next bits,
      // which the next refill puts there again.
      buf |= __builtin_bswap64(v) >> count;
      pos += static_cast<size_t>((63 - count) >> 3);
      count |= 56;
      int used = 0;
      for (int k = 0; k < 4; ++k) {
        const uint32_t e = entry[buf >> (64 - kTableBits)];
        if (Codes(e) == 0) {
          bits.buf = buf, bits.count = count - used, bits.pos = pos;
          out[i++] = LongCode(tree, e, bits);
          buf = bits.buf, count = bits.count, pos = bits.pos;
          used = 0;
          break;
        }
        // Both bytes at once (first at the lower address); the second is overwritten when the
        // entry resolved only one code.
        const uint16_t two = static_cast<uint16_t>(e >> 16);
        std::memcpy(out + i, &two, 2);
        i += Codes(e);
        buf <<= Taken(e);
        used += Taken(e);
      }
      count -= used;
    }
    bits.buf = buf, bits.count = count, bits.pos = pos;
  }
  if (bits.Overran()) return 0;
  // The rest one code at a time, stopping as soon as the stream has run out.
  while (i < n) {
    if (bits.count < kTableBits) bits.RefillSafe();
    const uint32_t e = table.entry[bits.Top()];
    if (Codes(e) == 0) {
      out[i++] = LongCode(tree, e, bits);
    } else {
      out[i++] = static_cast<uint8_t>(e >> 16);
      bits.Take(FirstLen(e));
    }
    if (bits.Overran()) return 0;
  }
  return n;
}
