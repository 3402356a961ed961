/*
 * Builds an archive in memory and can write it to disk. WriteArchive gives each member a running
 * offset, has WriteArchiveHead lay out header and index, then appends the data in the same order,
 * which keeps the offsets true. Integers go through PutU32 into space that is already allocated.
 */
#include "tests/support/arc_writer.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace zor_test {

namespace {

void PutU32(std::vector<uint8_t>* out, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*out)[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

ArcIndexEntry MakeEntry(const std::string& name, uint32_t offset, uint32_t size) {
  ArcIndexEntry e;
  // Stops at 31 bytes so that the last byte of the zero-filled field stays NUL.
  std::memcpy(e.name.data(), name.data(), std::min<size_t>(name.size(), 31));
  e.offset = offset;
  e.size = size;
  return e;
}

std::vector<uint8_t> WriteArchiveHead(uint32_t dataBase, uint32_t indexSize,
                                      const std::vector<ArcIndexEntry>& entries) {
  std::vector<uint8_t> out(kArcHeaderSize + entries.size() * kArcEntrySize, 0);
  std::memcpy(out.data(), "QVA", 3);  // the first word is not read by the program
  PutU32(&out, 4, dataBase);
  PutU32(&out, 8, indexSize);
  size_t at = kArcHeaderSize;
  for (const ArcIndexEntry& e : entries) {
    std::memcpy(out.data() + at, e.name.data(), 32);
    PutU32(&out, at + 32, e.offset);
    PutU32(&out, at + 36, e.size);
    at += kArcEntrySize;
  }
  return out;
}

std::vector<uint8_t> WriteArchive(const std::vector<ArcMember>& members) {
  std::vector<ArcIndexEntry> entries;
  // Offsets count from the data base, not from the start of the file: members of 50 and 1000 bytes
  // get 0 and 50, with the base at 273 + 2 * 40 = 353.
  uint32_t offset = 0;
  for (const ArcMember& m : members) {
    entries.push_back(MakeEntry(m.name, offset, static_cast<uint32_t>(m.data.size())));
    offset += static_cast<uint32_t>(m.data.size());
  }
  uint32_t indexSize = static_cast<uint32_t>(entries.size() * kArcEntrySize);
  std::vector<uint8_t> out = WriteArchiveHead(kArcHeaderSize + indexSize, indexSize, entries);
  for (const ArcMember& m : members) out.insert(out.end(), m.data.begin(), m.data.end());
  return out;
}

bool WriteArchiveFile(const std::string& hostPath, const std::vector<ArcMember>& members) {
  std::vector<uint8_t> bytes = WriteArchive(members);
  std::ofstream f(hostPath, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace zor_test
