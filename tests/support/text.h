#pragma once
// Narrow literals compile to CP932. Tests that need UTF-8 bytes write u8"..." and convert here.
#include <string>

namespace zor_test {

inline std::string Utf8(const char8_t* s) { return std::string(reinterpret_cast<const char*>(s)); }

}  // namespace zor_test
