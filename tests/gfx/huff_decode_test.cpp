#include "gfx/HuffDecode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "tests/support/huff_packer.h"

namespace {

using zor_test::BitWriter;
using zor_test::HuffFrame;
using zor_test::HuffPack;

// The unpacker as the format describes it, one bit at a time, for comparison with the
// table-driven one. Same refusals: a stream that runs out, more than 255 inner nodes, N over cap.
struct ReferenceDecoder {
  const uint8_t* data;
  size_t size, pos = 4;
  int pending = 0;
  uint8_t cur = 0;
  bool failed = false;
  uint32_t next = 256;
  uint32_t child[2][511] = {};

  int Bit() {
    if (pending == 0) {
      if (pos >= size) {
        failed = true;
        return 0;
      }
      cur = data[pos++];
      pending = 8;
    }
    --pending;
    return (cur >> pending) & 1;
  }
  uint32_t ReadByte() {
    uint32_t v = 0;
    for (int i = 0; i < 8; ++i) v = v << 1 | static_cast<uint32_t>(Bit());
    return v;
  }
  uint32_t ReadTree() {
    if (failed) return 0;
    if (!Bit()) return ReadByte();
    if (next >= 511) {
      failed = true;
      return 0;
    }
    uint32_t n = next++;
    child[0][n] = ReadTree();
    child[1][n] = ReadTree();
    return n;
  }
  uint32_t Decode(uint8_t* out, size_t cap) {
    if (size < 4) return 0;
    uint32_t n = data[0] | data[1] << 8 | data[2] << 16 | static_cast<uint32_t>(data[3]) << 24;
    if (n == 0 || n > cap) return 0;
    uint32_t root = ReadTree();
    if (failed) return 0;
    for (uint32_t i = 0; i < n; ++i) {
      uint32_t node = root;
      while (node >= 256) node = child[Bit()][node];
      if (failed) return 0;
      out[i] = static_cast<uint8_t>(node);
    }
    return n;
  }
};

std::vector<uint8_t> Unpack(const std::vector<uint8_t>& packed, size_t cap, uint32_t* result) {
  std::vector<uint8_t> out(cap + 1, 0xEE);
  *result = HuffDecode(packed.data(), packed.size(), out.data(), cap);
  EXPECT_EQ(out[cap], 0xEE) << "wrote past the capacity";
  out.resize(*result);
  return out;
}

std::vector<uint8_t> RoundTrip(const std::vector<uint8_t>& in) {
  std::vector<uint8_t> packed = HuffPack(in);
  uint32_t r = 0;
  std::vector<uint8_t> out = Unpack(packed, in.size(), &r);
  EXPECT_EQ(r, in.size());
  return out;
}

TEST(HuffDecode, HandMadeStreams) {
  struct Case {
    const char* what;
    uint32_t n;
    std::vector<uint8_t> stream;
    std::vector<uint8_t> expect;  // empty: result 0
  };
  BitWriter pair;  // 1 0 01100001 0 01100010, codes 0 1 1
  pair.Bit(1), pair.Bit(0), pair.Bits(0x61, 8), pair.Bit(0), pair.Bits(0x62, 8);
  pair.Bit(0), pair.Bit(1), pair.Bit(1);
  BitWriter straddle;  // an inner node, leaf 0xC3 at bits 2..9, leaf 0x5A at bits 11..18
  straddle.Bit(1), straddle.Bit(0), straddle.Bits(0xC3, 8), straddle.Bit(0), straddle.Bits(0x5A, 8);
  straddle.Bit(1), straddle.Bit(0), straddle.Bit(0), straddle.Bit(1);
  const Case cases[] = {
      {"single leaf 0x41", 5, {0x20, 0x80}, {0x41, 0x41, 0x41, 0x41, 0x41}},
      {"inner node with two leaves", 3, pair.Bytes(), {0x61, 0x62, 0x62}},
      {"leaves straddling bytes", 4, straddle.Bytes(), {0x5A, 0xC3, 0xC3, 0x5A}},
      {"N = 0", 0, {0x20, 0x80}, {}},
      {"pad bits read as codes", 5, pair.Bytes(), {0x61, 0x62, 0x62, 0x61, 0x61}},
      {"codes run out", 6, pair.Bytes(), {}},  // 3 codes and 2 pad bits: no sixth code
      {"tree runs out", 1, {0x80}, {}},
      {"no stream at all", 1, {}, {}},
  };
  EXPECT_EQ(pair.Bytes(), (std::vector<uint8_t>{0x98, 0x4C, 0x4C}));
  for (const Case& c : cases) {
    std::vector<uint8_t> packed = HuffFrame(c.n, c.stream);
    uint32_t r = 0;
    std::vector<uint8_t> out = Unpack(packed, 16, &r);
    EXPECT_EQ(r, c.expect.size()) << c.what;
    EXPECT_EQ(out, c.expect) << c.what;
  }
}

TEST(HuffDecode, RoundTripsTheTreeShapes) {
  std::mt19937 rng(7);
  std::vector<uint8_t> all(256 * 3);
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 7);
  std::vector<uint8_t> skewed(5000);  // geometric frequencies: codes longer than the lookup table
  std::geometric_distribution<int> geo(0.4);
  for (auto& b : skewed) b = static_cast<uint8_t>(std::min(geo(rng), 255));
  std::vector<uint8_t> uniform(70000);
  for (auto& b : uniform) b = static_cast<uint8_t>(rng());
  std::vector<uint8_t> single(1000, 0x41);
  std::vector<uint8_t> two = {0, 255, 255, 0, 0};
  std::vector<uint8_t> fib;  // Fibonacci weights make the deepest trees the packer can build
  for (int v = 0, a = 1, b = 1; v < 20; ++v, std::swap(a, b), b += a) fib.insert(fib.end(), a, static_cast<uint8_t>(v));
  for (const auto* in : {&all, &skewed, &uniform, &single, &two, &fib}) EXPECT_EQ(RoundTrip(*in), *in);
}

TEST(HuffDecode, AgreesWithTheBitByBitReader) {
  std::mt19937 rng(11);
  for (int round = 0; round < 300; ++round) {
    std::vector<uint8_t> packed;
    if (round % 10 == 5) {
      // Long streams with codes longer than one lookup resolves, cut anywhere.
      std::vector<uint8_t> in(1000 + rng() % 20000);
      std::geometric_distribution<int> geo(0.05 + 0.3 * (rng() % 8) / 8);
      for (auto& b : in) b = static_cast<uint8_t>(std::min(geo(rng), 255));
      packed = HuffPack(in);
      if (rng() % 2) packed.resize(packed.size() - 1 - rng() % (packed.size() / 2));
    } else if (round % 2) {
      std::vector<uint8_t> in(rng() % 300);
      int alphabet = 1 + static_cast<int>(rng() % 256);
      for (auto& b : in) b = static_cast<uint8_t>(rng() % alphabet);
      packed = HuffPack(in);
      packed.resize(packed.size() - rng() % 3);  // sometimes cut short
    } else {
      packed.resize(4 + rng() % 64);  // garbage: mostly malformed trees
      for (auto& b : packed) b = static_cast<uint8_t>(rng());
      packed[2] = packed[3] = 0;
    }
    std::vector<uint8_t> a(70000), b(70000);
    ReferenceDecoder ref{packed.data(), packed.size()};
    uint32_t ra = ref.Decode(a.data(), a.size());
    uint32_t rb = HuffDecode(packed.data(), packed.size(), b.data(), b.size());
    ASSERT_EQ(ra, rb) << "round " << round;
    ASSERT_TRUE(std::equal(a.begin(), a.begin() + ra, b.begin())) << "round " << round;
  }
}

TEST(HuffDecode, RefusesTruncatedAndOversized) {
  std::vector<uint8_t> text(900);
  for (size_t i = 0; i < text.size(); ++i) text[i] = static_cast<uint8_t>("halvenmoor "[i % 11]);
  std::vector<uint8_t> packed = HuffPack(text);
  std::vector<uint8_t> out(text.size());
  for (size_t cut = 0; cut < packed.size(); ++cut)
    EXPECT_EQ(HuffDecode(packed.data(), cut, out.data(), out.size()), 0u) << "cut at " << cut;
  EXPECT_EQ(HuffDecode(packed.data(), packed.size(), out.data(), text.size() - 1), 0u);
  EXPECT_EQ(HuffDecode(packed.data(), packed.size(), nullptr, 0), 0u);
  // An N far beyond what the codes hold.
  std::vector<uint8_t> big = packed;
  big[3] = 0x7F;
  std::vector<uint8_t> large(0x7F000000u / 4096);
  EXPECT_EQ(HuffDecode(big.data(), big.size(), large.data(), large.size()), 0u);
}

TEST(HuffDecode, RefusesATreeWithTooManyInnerNodes) {
  for (int inner : {255, 256}) {
    BitWriter w;  // a chain of inner nodes down the 0-side, each with a leaf on its 1-side
    for (int i = 0; i < inner; ++i) w.Bit(1);
    w.Bit(0), w.Bits(0x11, 8);
    for (int i = 0; i < inner; ++i) w.Bit(0), w.Bits(0x22, 8);
    w.Bit(1);  // one code: the 1-child of the root
    std::vector<uint8_t> packed = HuffFrame(1, w.Bytes());
    uint8_t out[1] = {};
    EXPECT_EQ(HuffDecode(packed.data(), packed.size(), out, 1), inner == 255 ? 1u : 0u) << inner;
    if (inner == 255) {
      EXPECT_EQ(out[0], 0x22);
    }
  }
}

TEST(HuffDecode, ReportsTheAnnouncedSize) {
  std::vector<uint8_t> packed = HuffPack(std::string_view("abcabc"));
  EXPECT_EQ(HuffUnpackedSize(packed.data(), packed.size()), 6u);
  EXPECT_EQ(HuffUnpackedSize(packed.data(), 3), 0u);
}

}  // namespace
