#include "gfx/HuffDecode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <string_view>
#include <thread>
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

// Outputs of 64 KiB and more are unpacked by several lanes at once, which start at guessed bit
// positions and are checked against the true decoding; these cases compare them with the
// bit-by-bit reader.
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Picture(size_t pixels, uint32_t seed) {  // gradients with a little noise, opaque alpha
  Bytes px(pixels * 4);
  std::mt19937 rng(seed);
  for (size_t i = 0; i < pixels; ++i) {
    const size_t x = i % 1280, y = i / 1280;
    px[i * 4] = static_cast<uint8_t>(x / 5 + rng() % 4);
    px[i * 4 + 1] = static_cast<uint8_t>(y / 3 + rng() % 4);
    px[i * 4 + 2] = static_cast<uint8_t>((x + y) / 8);
    px[i * 4 + 3] = 255;
  }
  return px;
}

Bytes Geometric(size_t n, double p, uint32_t seed) {  // deep trees: many codes longer than a lookup
  Bytes v(n);
  std::mt19937 rng(seed);
  std::geometric_distribution<int> geo(p);
  for (auto& b : v) b = static_cast<uint8_t>(std::min(geo(rng), 255));
  return v;
}

Bytes Uniform(size_t n, int alphabet, uint32_t seed) {
  Bytes v(n);
  std::mt19937 rng(seed);
  for (auto& b : v) b = static_cast<uint8_t>(rng() % alphabet);
  return v;
}

// A flat half then a noisy half: the bits per byte change under the lanes' feet.
Bytes FlatThenNoise(size_t n, uint32_t seed) {
  Bytes v(n, 7);
  std::mt19937 rng(seed);
  for (size_t i = n / 2; i < n; ++i) v[i] = static_cast<uint8_t>(rng());
  for (size_t i = 0; i < n / 2; i += 97) v[i] = static_cast<uint8_t>(rng());
  return v;
}

Bytes Text(size_t n) {
  const std::string_view line = "^message \"The moor lies quiet under the half moon.\"\r\n^wait 30\r\n";
  Bytes v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(line[i % line.size()]);
  return v;
}

void ExpectSameAsReference(const Bytes& packed, size_t cap, const char* what) {
  Bytes a(cap), b(cap);
  ReferenceDecoder ref{packed.data(), packed.size()};
  const uint32_t ra = ref.Decode(a.data(), a.size());
  const uint32_t rb = HuffDecode(packed.data(), packed.size(), b.data(), b.size());
  ASSERT_EQ(ra, rb) << what;
  ASSERT_TRUE(std::equal(a.begin(), a.begin() + ra, b.begin())) << what;
}

TEST(HuffDecodeLanes, LargeOutputsRoundTrip) {
  struct Case {
    const char* what;
    Bytes in;
  };
  const Case cases[] = {
      {"picture", Picture(1280 * 300, 3)},
      {"picture of an odd size", Picture(33333, 5)},
      {"long codes", Geometric(500000, 0.04, 7)},
      {"very long codes", Geometric(200000, 0.012, 8)},
      {"byte-sized codes", Uniform(400001, 256, 9)},
      {"two symbols", Uniform(200000, 2, 10)},
      {"flat then noise", FlatThenNoise(1000000, 11)},
      {"script text", Text(400000)},
      {"just at the lanes' threshold", Uniform(65536, 200, 12)},
      {"just below it", Uniform(65535, 200, 13)},
      // Outputs of 512 KiB and more are also cut into parts decoded on several threads.
      {"a screen", Picture(1280 * 720, 14)},
      {"long codes in parts", Geometric(1500000, 0.04, 15)},
      {"just at the parts' threshold", Picture(1 << 17, 17)},
      {"more than one round of parts", Uniform(5 << 20, 256, 18)},
  };
  for (const Case& c : cases) {
    const Bytes packed = HuffPack(c.in);
    Bytes out(c.in.size() + 1, 0xEE);
    ASSERT_EQ(HuffDecode(packed.data(), packed.size(), out.data(), c.in.size()), c.in.size()) << c.what;
    EXPECT_EQ(out.back(), 0xEE) << c.what << ": wrote past the output";
    out.pop_back();
    EXPECT_TRUE(out == c.in) << c.what;
  }
}

// Codes of one fixed length never fall into step with a lane that starts off their grid: such
// lanes are refused and their bits decoded again, and after a few refusals one lane does the rest.
// Junk after the codes puts the lanes' starts off the grid.
TEST(HuffDecodeLanes, CodesThatNeverFallIntoStep) {
  std::mt19937 rng(17);
  for (int alphabet : {8, 128, 32}) {  // codes of 3, 7 and 5 bits
    const Bytes in = Uniform(1 << 20, alphabet, static_cast<uint32_t>(alphabet));
    Bytes packed = HuffPack(in);
    for (size_t i = 0, junk = packed.size() / 2; i < junk; ++i) packed.push_back(static_cast<uint8_t>(rng()));
    Bytes out(in.size());
    ASSERT_EQ(HuffDecode(packed.data(), packed.size(), out.data(), out.size()), in.size()) << alphabet;
    EXPECT_TRUE(out == in) << alphabet;
  }
}

TEST(HuffDecodeLanes, CutTrailedAndShortenedStreamsAgreeWithTheBitByBitReader) {
  std::mt19937 rng(21);
  const Bytes sources[] = {Picture(100000, 4), Geometric(400000, 0.05, 22), FlatThenNoise(400000, 23),
                           Picture(1280 * 300, 24), FlatThenNoise(2000000, 25)};
  for (const Bytes& in : sources) {
    const Bytes packed = HuffPack(in);
    for (int round = 0; round < 3; ++round) {
      Bytes cut(packed.begin(), packed.end() - 1 - static_cast<std::ptrdiff_t>(rng() % (packed.size() / 2)));
      ExpectSameAsReference(cut, in.size(), "cut");
    }
    Bytes trailed = packed;  // junk after the last code is not read
    for (int i = 0; i < 200000; ++i) trailed.push_back(static_cast<uint8_t>(rng()));
    ExpectSameAsReference(trailed, in.size(), "trailing junk");
    Bytes shorter = packed;  // an N below what the codes hold: decoding stops after N bytes
    const uint32_t n = static_cast<uint32_t>(in.size() / 3 + rng() % 1000);
    std::memcpy(shorter.data(), &n, 4);
    ExpectSameAsReference(shorter, in.size(), "shorter N");
    Bytes longer = packed;  // an N a little beyond them: the pad bits and then nothing
    const uint32_t m = static_cast<uint32_t>(in.size() + 3);
    std::memcpy(longer.data(), &m, 4);
    ExpectSameAsReference(longer, in.size() + 3, "longer N");
  }
}

TEST(HuffDecodeLanes, GarbageStreamsAgreeWithTheBitByBitReader) {
  std::mt19937 rng(31);
  for (int round = 0; round < 12; ++round) {
    Bytes packed(4 + 100000 + rng() % 300000);
    for (auto& b : packed) b = static_cast<uint8_t>(rng());
    // A full tree over all 256 values (eight bits each) or a random one, then random codes.
    zor_test::BitWriter w;
    if (round % 2) {
      for (int d = 0; d < 255; ++d) w.Bit(1), w.Bit(0), w.Bits(static_cast<uint32_t>(d), 8);
      w.Bit(0), w.Bits(255, 8);
    } else {
      w = {};
      for (int d = 0; d < 40; ++d) w.Bit(1), w.Bit(0), w.Bits(rng() & 0xFF, 8);
      w.Bit(0), w.Bits(rng() & 0xFF, 8);
    }
    const Bytes& tree = w.Bytes();
    std::copy(tree.begin(), tree.end() - 1, packed.begin() + 4);  // the last byte's tail stays random
    const uint32_t n = static_cast<uint32_t>(round < 8 ? 65536 + rng() % 400000 : (1 << 19) + rng() % 800000);
    std::memcpy(packed.data(), &n, 4);
    ExpectSameAsReference(packed, n, "garbage");
  }
}

TEST(HuffDecodeLanes, SeveralThreadsAtOnce) {
  const Bytes a = Picture(150000, 41), b = Geometric(1500000, 0.05, 42);  // b in parts
  const Bytes pa = HuffPack(a), pb = HuffPack(b);
  std::vector<std::thread> threads;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      const Bytes& in = t % 2 ? b : a;
      const Bytes& packed = t % 2 ? pb : pa;
      Bytes out(in.size());
      for (int i = 0; i < 3; ++i)
        if (HuffDecode(packed.data(), packed.size(), out.data(), out.size()) != in.size() || out != in) ++wrong;
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(wrong.load(), 0);
}

}  // namespace
