/*
 * Writes both list files as fixed 48-byte records with the count words behind them, so a reader
 * finds the counts from the end. PutRecord lays out the record for both kinds. A count passed by
 * the caller is written as given, even when it contradicts the records.
 */
#include "tests/support/gallery_list_writer.h"

#include <cstring>

namespace zor_test {
namespace {

void Put32(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutRecord(std::vector<uint8_t>* out, const std::string& name, uint32_t group, int32_t value) {
  uint8_t rec[48] = {};
  // A name of 32 bytes or more fills the field and leaves no NUL after it.
  std::memcpy(rec, name.data(), name.size() < 32 ? name.size() : 32);
  // The fields the screens neither read nor write carry noise, as shipped lists may.
  for (int i = 0; i < 4; ++i) {
    rec[36 + i] = static_cast<uint8_t>(group >> (8 * i));
    rec[40 + i] = static_cast<uint8_t>(0xA5 + i);
    rec[44 + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
  }
  out->insert(out->end(), rec, rec + 48);
}

}  // namespace

std::vector<uint8_t> WriteCGList(const std::vector<CGListEntry>& records, int64_t groups) {
  std::vector<uint8_t> out;
  uint32_t runs = 0;
  for (size_t i = 0; i < records.size(); ++i) {
    // An id that comes back later counts again: groups 1, 1, 2, 1 make 3 runs.
    if (i == 0 || records[i].group != records[i - 1].group) ++runs;
    // Bytes 44..47 are free in a picture list; the screen never reads them.
    PutRecord(&out, records[i].name, records[i].group, 0x5A5A5A5A);
  }
  Put32(&out, static_cast<uint32_t>(records.size()));
  // The 64-bit parameter keeps every 32-bit count available beside the negative default.
  Put32(&out, groups < 0 ? runs : static_cast<uint32_t>(groups));
  return out;
}

std::vector<uint8_t> WriteHmList(const std::vector<HmListEntry>& entries, int64_t count) {
  std::vector<uint8_t> out;
  for (const HmListEntry& e : entries) PutRecord(&out, e.name, 0x77, e.value);
  Put32(&out, count < 0 ? static_cast<uint32_t>(entries.size()) : static_cast<uint32_t>(count));
  return out;
}

}  // namespace zor_test
