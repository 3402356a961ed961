#include "gfx/HuffDecode.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/work_pool.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the unpacker stores two output bytes as one word");

// One code follows another in the stream, so a single decoder waits on every table lookup before
// it knows where the next code starts. Large outputs are therefore unpacked in rounds of several
// lanes side by side: the first lane goes on from where the true decoding stands, the others
// start at later bit positions that need not be code boundaries. A Huffman code falls back into
// step within a few codes, so each later lane soon passes a code boundary of the true decoding;
// the true decoding checks that it reaches that lane's checkpoint exactly, and from there on the
// lane's bytes are its own. A lane that does not fall into step is decoded again one code at a
// time, so the result never depends on it.

namespace {

constexpr uint32_t kFirstInner = 256;
constexpr uint32_t kNodeLimit = 511;  // inner nodes are numbered 256..510
// The lookup tables resolve the next kTableBits bits at once: one code, or two when both fit.
constexpr int kTableBits = 11;
constexpr uint32_t kTableSize = 1u << kTableBits;
// A fast step: five lookups from one 64-bit load, which holds at least 57 bits after the bit
// offset; at most 55 bits taken and 10 bytes written.
constexpr int kStepLookups = 5;
constexpr uint64_t kStepMaxBits = kStepLookups * kTableBits;
constexpr size_t kStepMaxBytes = kStepLookups * 2;

// Lanes: how many, the output below which one lane is used, the bytes each later lane may hold,
// and the bits a later lane decodes before its checkpoint (more than a long code and the
// overshoot of the lane before it can take).
constexpr int kLanes = 4;
constexpr size_t kLanesFrom = 1u << 16;
constexpr size_t kLaneBytes = 192u << 10;
constexpr uint64_t kCheckpointBits = 1024;

// Parts: outputs from kPartsFrom are also cut into up to kParts parts decoded on threads, in
// rounds of about kPartsRound bytes (which bounds the parts' own bytes).
constexpr int kParts = 16;
constexpr size_t kPartsFrom = 1u << 19;
constexpr uint64_t kPartsRound = 4u << 20;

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

// The two tables of the next kTableBits bits, one entry each:
//   bytes: the first byte and the second (for a code longer than the table: the inner node reached)
//   move:  bits 0..5 bits taken by the entry's codes (0 for a longer code, so that a fast step
//          stands still on it), bits 8..11 length of the first code, bit 12 set when the entry
//          resolves a code, bits 14..15 codes resolved: 1 or 2, 0 for a longer code.
// A fast step shifts its bits by the move word (only its low six bits count). Two tables rather
// than one wider entry: loading the move word is cheaper than shifting it out of a wider one.
constexpr uint16_t Move(uint32_t taken, uint32_t firstLen, uint32_t codes) {
  return static_cast<uint16_t>(taken | firstLen << 8 | (codes != 0) << 12 | codes << 14);
}
inline uint32_t Codes(uint32_t move) { return move >> 14; }
inline int FirstLen(uint32_t move) { return static_cast<int>((move >> 8) & 15); }

struct CodeTable {
  uint16_t bytes[kTableSize];
  uint16_t move[kTableSize];

  // Every prefix resolved to its first code, then paired with the second where that fits.
  void Build(const TreeReader& tree, uint32_t root) {
    Fill(tree, root, 0, 0);
    for (uint32_t p = 0; p < kTableSize; ++p) {
      if (Codes(move[p]) == 0) continue;
      const int len = FirstLen(move[p]);
      const uint32_t next = (p << len) & (kTableSize - 1);
      // The second lookup sees the remaining bits followed by zeros: its code is real only when
      // its length fits in what is left of the prefix.
      if (Codes(move[next]) != 0 && FirstLen(move[next]) <= kTableBits - len) {
        move[p] = Move(static_cast<uint32_t>(len + FirstLen(move[next])), static_cast<uint32_t>(len), 2);
        bytes[p] = static_cast<uint16_t>((bytes[p] & 0xFF) | (bytes[next] & 0xFF) << 8);
      }
    }
  }
  // Pre-order over the tree down to the table's depth; a leaf at depth len fills the prefixes it
  // starts. Single entries are written first: the pairing reads them back.
  void Fill(const TreeReader& tree, uint32_t node, uint32_t code, int len) {
    if (node < kFirstInner) {
      const uint32_t span = 1u << (kTableBits - len);
      const uint16_t m = Move(static_cast<uint32_t>(len), static_cast<uint32_t>(len), 1);
      for (uint32_t j = code << (kTableBits - len), end = j + span; j < end; ++j)
        bytes[j] = static_cast<uint16_t>(node), move[j] = m;
      return;
    }
    if (len == kTableBits) {
      bytes[code] = static_cast<uint16_t>(node), move[code] = 0;
      return;
    }
    Fill(tree, tree.child[0][node], code << 1, len + 1);
    Fill(tree, tree.child[1][node], code << 1 | 1, len + 1);
  }
};

// kStepLookups lookups in each of L lanes from bp[j], writing at o[j] (two bytes a lookup, of
// which one or two are kept). Each lane needs an 8-byte load at bp / 8 inside the data and room for
// kStepMaxBytes at o. The lanes' lookups alternate, so that each lane's wait for its table entry
// is filled with the others' work. Returns false when a lane stands on a code longer than the
// table: its later lookups of the step then stood on it too.
// The bits taken are counted by a marker bit below the kStepMaxBits the lookups can reach, which
// the shifts move up. Everything comes as values: the output bytes may alias anything whose address is
// taken. With kHeld the shift counts are held in registers, for the shifts by register of BMI2,
// which need no copy of their source.
template <int L, bool kHeld>
inline bool Steps(const uint8_t* data, const CodeTable* table, uint64_t* bp, uint8_t** o) {
  uint64_t byIndex = 64 - kTableBits;
  uint32_t byCodes = 14;
  if (kHeld) __asm__("" : "+r"(byIndex), "+r"(byCodes));
  constexpr int kMarker = 64 - kStepMaxBits - 1;
  uint64_t buf[L];
  uint32_t all = ~0u;
#pragma GCC unroll 8
  for (int j = 0; j < L; ++j) {
    uint64_t v;
    std::memcpy(&v, data + (bp[j] >> 3), 8);
    buf[j] = ((__builtin_bswap64(v) << (bp[j] & 7)) & ~((uint64_t{2} << kMarker) - 1)) | uint64_t{1} << kMarker;
  }
#pragma GCC unroll 8
  for (int k = 0; k < kStepLookups; ++k) {
#pragma GCC unroll 8
    for (int j = 0; j < L; ++j) {
      const uint64_t at = buf[j] >> byIndex;
      const uint16_t two = table->bytes[at];
      std::memcpy(o[j], &two, 2);
      const uint32_t m = table->move[at];
      buf[j] <<= (m & 63);
      o[j] += m >> byCodes;
      if (k == kStepLookups - 1) all &= m;
    }
  }
#pragma GCC unroll 8
  for (int j = 0; j < L; ++j) bp[j] = bp[j] - kMarker + static_cast<uint64_t>(__builtin_ctzll(buf[j]));
  return (all & 1u << 12) != 0;
}

// The packed data and its code, read at absolute bit positions (bit 0 is the top bit of the first
// size byte). Bits past the data read as zero; a decoding that took any of them has failed.
struct Stream {
  const uint8_t* data;
  size_t size;
  uint64_t bitEnd;   // bits the data has
  uint64_t fastEnd;  // a fast step may start below this: its 8-byte load stays inside the data
  const CodeTable* table;
  const TreeReader* tree;

  // At least 57 bits from bit position bp, left-aligned.
  uint64_t Peek(uint64_t bp) const {
    const size_t at = static_cast<size_t>(bp >> 3);
    uint64_t v = 0;
    if (at + 8 <= size) {
      std::memcpy(&v, data + at, 8);
      v = __builtin_bswap64(v);
    } else {
      for (size_t k = 0; k < 8; ++k) v = v << 8 | (at + k < size ? data[at + k] : 0);
    }
    return v << (bp & 7);
  }
  uint32_t At(uint64_t bp) const { return static_cast<uint32_t>(Peek(bp) >> (64 - kTableBits)); }

  // One code at bp, anywhere in (or past) the data.
  uint8_t One(uint64_t& bp) const {
    const uint32_t at = At(bp);
    if (Codes(table->move[at]) != 0) {
      bp += static_cast<uint64_t>(FirstLen(table->move[at]));
      return static_cast<uint8_t>(table->bytes[at]);
    }
    return Long(at, bp);
  }

  // A code longer than the table (at is its first kTableBits bits): the rest of it bit by bit
  // from the inner node the table reached.
  uint8_t Long(uint32_t at, uint64_t& bp) const {
    uint32_t node = table->bytes[at];
    bp += kTableBits;
    uint64_t buf = 0;
    int avail = 0;
    while (node >= kFirstInner) {
      if (avail == 0) buf = Peek(bp), avail = 57;
      node = tree->child[buf >> 63][node];
      buf <<= 1;
      --avail;
      ++bp;
    }
    return static_cast<uint8_t>(node);
  }
  // The long code at bp, if the next code is one; false when it is not.
  bool LongAt(uint64_t& bp, uint8_t*& o) const {
    const uint32_t at = At(bp);
    if (Codes(table->move[at]) != 0) return false;
    *o++ = Long(at, bp);
    return true;
  }

  // Fast steps while bp < limit (at most fastEnd) and o has room before oEnd.
  template <bool kHeld>
  void Run(uint64_t& bp, uint8_t*& o, uint64_t limit, const uint8_t* oEnd) const {
    const uint8_t* const d = data;
    const CodeTable* const t = table;
    uint64_t at = bp;
    uint8_t* w = o;
    while (at < limit && static_cast<size_t>(oEnd - w) >= kStepMaxBytes)
      if (!Steps<1, kHeld>(d, t, &at, &w)) LongAt(at, w);
    bp = at;
    o = w;
  }

  // Decodes on from bp until bp reaches target or o reaches oEnd, passing every code boundary on
  // the way (fast steps only where they end before the target). Reading past the data is noticed
  // by the caller from bp.
  template <bool kHeld>
  void To(uint64_t& bp, uint8_t*& o, uint64_t target, uint8_t* oEnd) const {
    if (target > kStepMaxBits) Run<kHeld>(bp, o, std::min(target - kStepMaxBits, fastEnd), oEnd);
    while (bp < target && o < oEnd && bp <= bitEnd) *o++ = One(bp);
  }
};

// The later lanes' bytes, kept per thread so that unpacking allocates nothing after the first time.
uint8_t* LaneBuffer() {
  thread_local std::unique_ptr<uint8_t[]> buffer;
  if (!buffer) buffer.reset(new uint8_t[(kLanes - 1) * kLaneBytes]);
  return buffer.get();
}

// How many bits the codes take for how many bytes, to size the parts of the stream decoded apart.
// Zero bytes: the rate of what is left at each round.
struct Rate {
  uint64_t bits = 0, bytes = 0;
};

// Rounds of kLanes lanes while enough output is left and bp is below bitLimit (at most fastEnd);
// bp and o are the true decoding's state. spare holds the later lanes' bytes, laneBytes each.
template <bool kHeld>
void DecodeLanes(const Stream& s, uint64_t& bp, uint8_t*& o, uint8_t* end, uint64_t bitLimit, uint8_t* spare,
                 size_t laneBytes, Rate rate) {
  int inStep = 0, outOfStep = 0;
  while (static_cast<size_t>(end - o) >= kLanesFrom && bp < bitLimit) {
    // Bits per lane: what laneBytes holds with room to spare, at the rate of bits per byte.
    const uint64_t bitsLeft = rate.bytes ? rate.bits : s.bitEnd - bp;
    const uint64_t bytesLeft = rate.bytes ? rate.bytes : static_cast<uint64_t>(end - o);
    uint64_t span = std::min(laneBytes * 3 / 4 * bitsLeft / bytesLeft, (bitLimit - 1 - bp) / kLanes);
    span &= ~uint64_t{63};  // lanes start whole words apart, in step with codes of 8 bits
    if (span < 4 * kCheckpointBits) return;

    uint64_t lbp[kLanes], limit[kLanes], checkBp[kLanes];
    uint8_t* lo[kLanes];
    uint8_t* lend[kLanes];
    size_t checkAt[kLanes];
    for (int j = 0; j < kLanes; ++j) {
      lbp[j] = bp + span * j;
      limit[j] = bp + span * (j + 1);
      lo[j] = j == 0 ? o : spare + laneBytes * (j - 1);
      lend[j] = j == 0 ? end : lo[j] + laneBytes;
    }
    // The later lanes' checkpoints: a step boundary kCheckpointBits in.
    for (int j = 1; j < kLanes; ++j) {
      s.Run<kHeld>(lbp[j], lo[j], lbp[j] + kCheckpointBits, lend[j]);
      checkBp[j] = lbp[j];
      checkAt[j] = static_cast<size_t>(lo[j] - (spare + laneBytes * (j - 1)));
    }
    // All lanes side by side, in batches of steps no lane can go wrong in: every step of a batch
    // starts below the lane's limit and has room for its bytes.
    for (;;) {
      uint64_t batch = UINT64_MAX;
      for (int j = 0; j < kLanes; ++j) {
        const uint64_t byBits = lbp[j] < limit[j] ? (limit[j] - 1 - lbp[j]) / kStepMaxBits + 1 : 0;
        const uint64_t byBytes = static_cast<uint64_t>(lend[j] - lo[j]) / kStepMaxBytes;
        batch = std::min({batch, byBits, byBytes});
      }
      if (batch == 0) break;
      bool whole = true;
      const uint8_t* const data = s.data;
      const CodeTable* const table = s.table;
      for (uint64_t k = 0; k < batch && whole; ++k) whole = Steps<kLanes, kHeld>(data, table, lbp, lo);
      if (!whole)
        for (int j = 0; j < kLanes; ++j)
          if (lo[j] < lend[j]) s.LongAt(lbp[j], lo[j]);
    }
    for (int j = 0; j < kLanes; ++j) s.Run<kHeld>(lbp[j], lo[j], limit[j], lend[j]);

    // The true decoding: the first lane, then each later lane from its checkpoint when the true
    // decoding passes that exact bit, or else the lane's bits one code at a time.
    bp = lbp[0];
    o = lo[0];
    for (int j = 1; j < kLanes && o < end; ++j) {
      if (bp <= checkBp[j]) s.To<kHeld>(bp, o, checkBp[j], end);
      const uint8_t* from = spare + laneBytes * (j - 1) + checkAt[j];
      const size_t have = static_cast<size_t>(lo[j] - from);
      // A lane is taken whole, so that bp stays exact; where the output fills inside it (a
      // stream that announces fewer bytes than its codes hold, or a part of the stream whose
      // bytes are full) the rest is decoded one code at a time.
      if (bp == checkBp[j] && have <= static_cast<size_t>(end - o)) {
        std::memcpy(o, from, have);
        o += have;
        bp = lbp[j];
        ++inStep;
      } else if (bp == checkBp[j]) {
        s.To<kHeld>(bp, o, limit[j], end);
      } else {
        s.To<kHeld>(bp, o, limit[j], end);
        ++outOfStep;
      }
    }
    // A code that keeps failing to fall into step: one lane for the rest.
    if (outOfStep > inStep + 2) return;
  }
}

// One part of the stream for the parts decoded side by side: from start (part 0: the true
// decoding's position, writing into the output; the others: a guessed position, writing into
// bytes of their own from a checkpoint on) to the first code boundary at or past limit, or until
// its bytes are full.
struct Part {
  uint64_t start, limit;
  uint8_t* from;  // where its bytes go
  uint8_t* end;   // and how far they may go
  uint8_t* spare;  // its lanes' bytes,
  size_t laneBytes;  // so many each
  uint64_t checkBp = 0;  // the checkpoint: the bit the true decoding must pass exactly,
  uint8_t* checkAt = nullptr;  // and the first byte that is then the part's own
  uint64_t stopBp = 0;   // where the part stopped,
  uint8_t* stopAt = nullptr;  // after its last byte
};

template <bool kHeld>
void DecodePart(const Stream& s, Part& p, bool first, Rate rate) {
  uint64_t bp = p.start;
  uint8_t* o = p.from;
  if (!first) s.Run<kHeld>(bp, o, p.start + kCheckpointBits, p.end);
  p.checkBp = bp;
  p.checkAt = o;
  DecodeLanes<kHeld>(s, bp, o, p.end, p.limit, p.spare, p.laneBytes, rate);
  s.To<kHeld>(bp, o, p.limit, p.end);
  p.stopBp = bp;
  p.stopAt = o;
}

using PartDecoder = void (*)(const Stream&, Part&, bool, Rate);

// The bytes of the parts other than the first, kept per thread that unpacks (as the lanes');
// null when they cannot be had, and the parts are then not used.
uint8_t* PartBuffer(size_t size) {
  thread_local std::unique_ptr<uint8_t[]> buffer;
  thread_local size_t have = 0;
  if (have < size) {
    buffer.reset(new (std::nothrow) uint8_t[size]);
    have = buffer ? size : 0;
  }
  return buffer.get();
}

// One round of parts over the bits of about kPartsRound bytes; false when the round could not be
// made or too few of its parts fell into step for another.
bool PartsRound(const Stream& s, uint64_t& bp, uint8_t*& o, uint8_t* end, int count, PartDecoder decode) {
  const uint64_t bitsLeft = s.fastEnd - 1 - bp;
  const uint64_t bytesLeft = static_cast<uint64_t>(end - o);
  const uint64_t roundBits = std::min(bitsLeft, kPartsRound * bitsLeft / bytesLeft);
  const uint64_t span = roundBits / static_cast<uint64_t>(count) & ~uint64_t{63};
  if (span < 16 * kCheckpointBits) return false;
  // A part's bytes: its share at the stream's rate, a quarter more, and a little.
  const size_t room =
      static_cast<size_t>(std::min<uint64_t>(bytesLeft, span * bytesLeft / bitsLeft * 5 / 4 + (16u << 10)));
  // Its lanes' bytes: a part's lanes share its bits, a quarter each (against the third here).
  const size_t laneBytes = std::min(kLaneBytes, (room / 3 + 63) & ~size_t{63});
  const size_t spareBytes = (kLanes - 1) * laneBytes;
  uint8_t* const buffer = PartBuffer((room + spareBytes) * static_cast<size_t>(count - 1));
  if (!buffer) return false;
  Part parts[kParts];
  for (int j = 0; j < count; ++j) {
    Part& p = parts[j];
    p.start = bp + span * static_cast<uint64_t>(j);
    p.limit = p.start + span;
    uint8_t* own = buffer + (room + spareBytes) * static_cast<size_t>(j > 0 ? j - 1 : 0);
    p.from = j == 0 ? o : own;
    p.end = j == 0 ? end : own + room;
    p.spare = j == 0 ? LaneBuffer() : own + room;
    p.laneBytes = j == 0 ? kLaneBytes : laneBytes;
  }
  const Rate rate{bitsLeft, bytesLeft};
  WorkPool& pool = WorkPool::Shared();
  pool.Run(count, [&](int j) { decode(s, parts[j], j == 0, rate); });

  // Where each part's bytes go is known before they are copied: the copies are made side by side.
  struct Copy {
    uint8_t* to;
    const uint8_t* from;
    size_t size;
  } copies[kParts];
  int copied = 0;
  bp = parts[0].stopBp;
  o = parts[0].stopAt;
  for (int j = 1; j < count && o < end; ++j) {
    const Part& p = parts[j];
    if (bp <= p.checkBp) s.To<false>(bp, o, p.checkBp, end);
    if (bp == p.checkBp && o < end) {
      const size_t have = static_cast<size_t>(p.stopAt - p.checkAt);
      const size_t take = std::min(have, static_cast<size_t>(end - o));
      copies[copied++] = {o, p.checkAt, take};
      o += take;
      // When the output fills inside the part, bp stays at the checkpoint, inside the data.
      if (take == have) bp = p.stopBp;
    } else {
      s.To<false>(bp, o, p.limit, end);
    }
  }
  pool.Run(copied, [&](int j) { std::memcpy(copies[j].to, copies[j].from, copies[j].size); });
  return copied * 2 >= count - 1;
}

// Very large outputs: rounds of parts of the stream decoded on the work pool's threads, each
// part in lanes; then the true decoding takes each part from its checkpoint as it does a lane's.
// A part whose bytes ran out early, or that never fell into step, is finished or decoded again on
// the caller.
void DecodeParts(const Stream& s, uint64_t& bp, uint8_t*& o, uint8_t* end, PartDecoder decode) {
  // More parts than threads: a thread that is kept waiting for a core holds up only a small part.
  const int count = WorkPool::Shared().Helpers() > 0 ? kParts : 1;
  if (count < 2) return;
  while (static_cast<size_t>(end - o) >= kPartsFrom && bp + 1 < s.fastEnd)
    if (!PartsRound(s, bp, o, end, count, decode)) return;
}

// The codes after the tree, from bit bp; false when they run past the data.
template <bool kHeld>
bool DecodeCodes(const Stream& s, uint64_t bp, uint8_t* out, uint8_t* end, PartDecoder decodePart) {
  uint8_t* o = out;
  if (static_cast<size_t>(end - o) >= kPartsFrom) DecodeParts(s, bp, o, end, decodePart);
  if (static_cast<size_t>(end - o) >= kLanesFrom) DecodeLanes<kHeld>(s, bp, o, end, s.fastEnd, LaneBuffer(), kLaneBytes, {});
  s.Run<kHeld>(bp, o, s.fastEnd, end);
  // The rest one code at a time, stopping as soon as the stream has run out.
  while (o < end && bp <= s.bitEnd) *o++ = s.One(bp);
  return bp <= s.bitEnd;
}

void DecodePartPlain(const Stream& s, Part& p, bool first, Rate rate) { DecodePart<false>(s, p, first, rate); }

#if defined(__x86_64__) && defined(__GNUC__)
__attribute__((target("bmi2"), flatten)) void DecodePartBmi2(const Stream& s, Part& p, bool first, Rate rate) {
  DecodePart<true>(s, p, first, rate);
}
__attribute__((target("bmi2"), flatten)) bool DecodeCodesBmi2(const Stream& s, uint64_t bp, uint8_t* out,
                                                             uint8_t* end) {
  return DecodeCodes<true>(s, bp, out, end, DecodePartBmi2);
}
const bool g_haveBmi2 = (__builtin_cpu_init(), __builtin_cpu_supports("bmi2"));
#endif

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

  const uint64_t bitEnd = static_cast<uint64_t>(packedSize) * 8;
  const Stream s{packed, packedSize, bitEnd, packedSize >= 8 ? bitEnd - 7 * 8 : 0, &table, &tree};
  const uint64_t bp = 32 + tree.bitPos;
#if defined(__x86_64__) && defined(__GNUC__)
  if (g_haveBmi2) return DecodeCodesBmi2(s, bp, out, out + n) ? n : 0;
#endif
  return DecodeCodes<false>(s, bp, out, out + n, DecodePartPlain) ? n : 0;
}
