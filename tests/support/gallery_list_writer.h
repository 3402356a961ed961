#pragma once
// The galleries' list files for tests and fuzz seeds: "cglist%02d.dat" (records with a group id,
// then the record and group counts) and "hmlist%02d.dat" (entries with their value, then the
// count word). Little-endian.
#include <cstdint>
#include <string>
#include <vector>

namespace zor_test {

struct CGListEntry {
  std::string name;  // written into 32 bytes, cut and NUL-padded
  uint32_t group = 0;
};
// groups < 0: the number of runs of equal group ids.
std::vector<uint8_t> WriteCGList(const std::vector<CGListEntry>& records, int64_t groups = -1);

struct HmListEntry {
  std::string name;
  int32_t value = 0;
};
// count < 0: the number of entries.
std::vector<uint8_t> WriteHmList(const std::vector<HmListEntry>& entries, int64_t count = -1);

}  // namespace zor_test
