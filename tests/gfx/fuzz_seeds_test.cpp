// The fuzz targets' seed corpora are made by the test writers. This test checks that the
// committed files are what the writers make; with ZOR_WRITE_SEEDS=1 it writes them afresh.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "tests/support/arc_writer.h"
#include "tests/support/huff_packer.h"

namespace {

using Seeds = std::map<std::string, std::vector<uint8_t>>;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

Seeds ArchiveSeeds() {
  using zor_test::MakeEntry;
  Seeds s;
  // 273 is the data start of an archive without index entries; full_width_name.qva below adds 40
  // to it for its single entry.
  s["empty.qva"] = zor_test::WriteArchiveHead(273, 0, {});
  s["two_members.qva"] = zor_test::WriteArchive({{"EV01A.CMP", Bytes("packed picture")}, {"start.scr", Bytes("script")}});
  // The first two names differ only in case. In the third, the trail byte 0x41 of the Shift-JIS
  // character is also ASCII 'A', so folding case byte by byte would change the character.
  s["mixed_case.qva"] =
      zor_test::WriteArchive({{"aB.bmp", Bytes("0")}, {"Ab.bmp", Bytes("1")}, {"\x83\x41.ogg", Bytes("sjis")}});
  zor_test::ArcIndexEntry full;
  // With the whole field filled there is no terminating zero, so a reader must stop at the field's
  // width.
  full.name.fill('N');
  full.size = 4;
  std::vector<uint8_t> f = zor_test::WriteArchiveHead(273 + 40, 40, {full});
  f.insert(f.end(), {'d', 'a', 't', 'a'});
  s["full_width_name.qva"] = f;
  // Damage is done to a copy, so two_members.qva itself stays intact.
  std::vector<uint8_t> over = s["two_members.qva"];
  over[9] = 0x7F;
  s["index_too_large.qva"] = over;
  std::vector<uint8_t> cut = s["two_members.qva"];
  cut.resize(cut.size() - 3);
  s["member_cut_short.qva"] = cut;
  // 0xFFFFFF00 + 0x200 is 0x100000100, which a 32-bit sum would cut to 0x100, back inside a small
  // range.
  s["far_offset.qva"] = zor_test::WriteArchiveHead(0xFFFFFF00u, 40, {MakeEntry("far.ogg", 0x200, 16)});
  return s;
}

Seeds HuffmanSeeds() {
  Seeds s;
  s["text.cmp"] = zor_test::HuffPack(std::string_view("*START\r\n\x82\xa0\x82\xa2\x82\xa4 halvenmoor\r\n"));
  s["single_leaf.cmp"] = zor_test::HuffFrame(5, {0x20, 0x80});
  std::vector<uint8_t> all(512);
  // 37 is odd, so i * 37 modulo 256 runs through all 256 values, and 512 bytes hold each exactly
  // twice.
  for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<uint8_t>(i * 37);
  s["all_bytes.cmp"] = zor_test::HuffPack(all);
  s["pair.cmp"] = zor_test::HuffFrame(3, {0x98, 0x4C, 0x4C});
  s["zero_size.cmp"] = zor_test::HuffFrame(0, {0x20, 0x80});
  std::vector<uint8_t> cut = s["text.cmp"];
  cut.resize(cut.size() / 2);
  s["truncated.cmp"] = cut;
  // Long enough to be unpacked in lanes, with halving frequencies: codes up to 16 bits long.
  std::vector<uint8_t> lanes(80000);
  std::mt19937 rng(5);
  // The set bit 16 keeps the argument from being zero, for which the builtin is undefined, and
  // caps the result at 16. Value 0 comes up about half the time, 1 a quarter, and so on.
  for (auto& b : lanes) b = static_cast<uint8_t>(__builtin_ctz(static_cast<uint32_t>(rng()) | 0x10000));
  s["lanes.cmp"] = zor_test::HuffPack(lanes);
  return s;
}

void CheckOrWrite(const std::string& folder, const Seeds& seeds) {
  // Only the variable's presence counts, not its value. When it is set, nothing is compared.
  bool write = std::getenv("ZOR_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    std::string path = folder + "/" + name;
    if (write) {
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    // A missing file reads as no bytes and so fails the comparison, as no seed is empty. The extra
    // parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, bytes) << path << " differs from what the writers make (ZOR_WRITE_SEEDS=1 rewrites it)";
  }
}

TEST(FuzzSeeds, MadeByTheWriters) {
  CheckOrWrite(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/archive", ArchiveSeeds());
  CheckOrWrite(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/huffman", HuffmanSeeds());
}

}  // namespace
