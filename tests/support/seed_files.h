#pragma once
// Seed corpora of the fuzz targets are made by the test writers and committed. A seed test
// compares the committed files with what the writers make, or writes them afresh when the
// environment sets ZOR_WRITE_SEEDS.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace zor_test {

using SeedSet = std::map<std::string, std::vector<uint8_t>>;

// A seed whose first byte holds the target's flags, before the file it reads.
inline std::vector<uint8_t> Flagged(uint8_t flags, std::vector<uint8_t> file) {
  file.insert(file.begin(), flags);
  return file;
}

// The names of the seeds whose committed file differs (empty when all match or were written).
inline std::vector<std::string> CheckOrWriteSeeds(const std::string& folder, const SeedSet& seeds) {
  const bool write = std::getenv("ZOR_WRITE_SEEDS") != nullptr;
  std::vector<std::string> differ;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = folder + "/" + name;
    if (write) {
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (got != bytes) differ.push_back(name);
  }
  return differ;
}

}  // namespace zor_test
