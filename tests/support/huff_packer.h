#pragma once
// Packs bytes into the packed form of .cmp pictures and .scr scripts, for tests, fuzz seeds and
// the sample game: the unpacked size N (u32 little-endian), then a bit stream read most
// significant bit first: the code tree in pre-order (1 = inner node, then its 0-child and its
// 1-child; 0 = leaf, then its 8-bit value), then the N codes.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace zor_test {

// A static Huffman code over the input's byte frequencies. One distinct byte gives a tree of a
// single leaf and no code bits; an empty input gives N = 0 and the single leaf 0.
std::vector<uint8_t> HuffPack(const uint8_t* data, size_t size);
inline std::vector<uint8_t> HuffPack(const std::vector<uint8_t>& data) { return HuffPack(data.data(), data.size()); }
inline std::vector<uint8_t> HuffPack(std::string_view text) {
  return HuffPack(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Writes bits most significant first, for hand-made (and malformed) streams.
class BitWriter {
 public:
  void Bit(int b);
  void Bits(uint32_t value, int count);  // the value's low `count` bits, highest first
  size_t BitCount() const { return bits_; }
  // The bytes so far, the last one padded with zero bits.
  const std::vector<uint8_t>& Bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
  size_t bits_ = 0;
};

// N followed by the given stream bytes: the frame of a hand-made packed file.
std::vector<uint8_t> HuffFrame(uint32_t n, const std::vector<uint8_t>& stream);

}  // namespace zor_test
