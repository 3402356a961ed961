#pragma once
// Writes resource archives in the .QVA layout for tests, fuzz seeds and the sample game:
// a 273-byte header (bytes 4..7 the data base, 8..11 the index size), the index of 40-byte
// entries right behind it (32-byte NUL-terminated name, offset from the data base, size), then
// the members' bytes. All integers little-endian.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace zor_test {

constexpr uint32_t kArcHeaderSize = 273;
constexpr uint32_t kArcEntrySize = 40;

struct ArcMember {
  std::string name;  // CP932, at most 31 bytes (longer names are cut)
  std::vector<uint8_t> data;
};

// The archive as bytes: members stored one after the other behind the index, in the given order;
// the data base is the end of the index.
std::vector<uint8_t> WriteArchive(const std::vector<ArcMember>& members);
// The same written to a host path; false when the file cannot be written.
bool WriteArchiveFile(const std::string& hostPath, const std::vector<ArcMember>& members);

// For malformed or unusual archives: one raw index entry, its name field taken byte for byte.
struct ArcIndexEntry {
  std::array<char, 32> name{};
  uint32_t offset = 0;
  uint32_t size = 0;
};
ArcIndexEntry MakeEntry(const std::string& name, uint32_t offset, uint32_t size);
// Header and index only (what precedes the member data). indexSize is written as given, so a
// test can claim more entries than it supplies.
std::vector<uint8_t> WriteArchiveHead(uint32_t dataBase, uint32_t indexSize,
                                      const std::vector<ArcIndexEntry>& entries);

}  // namespace zor_test
