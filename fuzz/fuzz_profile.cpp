// The profile reader over arbitrary INI text: every lookup ends, and a value found is no longer
// than the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/profile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  // Names from the text itself as well as the ones the program asks for.
  std::string first = text.substr(0, text.find_first_of("\r\n=]"));
  const char* sections[] = {"Reg", "reg", "", first.c_str()};
  const char* keys[] = {"SubKey", "subkey", "", first.c_str()};
  for (const char* s : sections)
    for (const char* k : keys) {
      std::string value;
      if (plat::ProfileLookup(text, s, k, &value) && value.size() > size) std::abort();
    }
  return 0;
}
