// The registry store over arbitrary contents: strings come back terminated inside the caller's
// buffer or as ERROR_MORE_DATA with the size they need; 32-bit values are 4 bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool once = (plat::SelectBackend(plat::BackendKind::kHeadless), true);
  (void)once;
  std::string text(reinterpret_cast<const char*>(data), size);
  plat::headless::SetRegistry(text);
  std::string sub = text.substr(0, std::min<size_t>(text.find('\n'), 64));
  for (const char* keyName : {"Software\\Tovar\\Halvenmoor", "Software\\Tovar\\", sub.c_str()}) {
    plat::HKEY key = nullptr;
    if (plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, keyName, &key) != plat::ERROR_SUCCESS) continue;
    for (const char* name : {"Path", "InstType", "Exe", ""}) {
      for (plat::DWORD cap : {0u, 1u, 4u, 261u}) {
        plat::BYTE buf[262];
        std::memset(buf, 0xAA, sizeof buf);
        plat::DWORD type = 0, got = cap;
        plat::LONG r = plat::RegQueryValueEx(key, name, &type, buf, &got);
        if (r == plat::ERROR_SUCCESS) {
          if (got > cap) std::abort();
          if (type == plat::REG_SZ && (got == 0 || buf[got - 1] != 0)) std::abort();
          if (type == plat::REG_DWORD && got != 4) std::abort();
        } else if (r == plat::ERROR_MORE_DATA && got <= cap) {
          std::abort();
        }
        if (buf[cap] != 0xAA) std::abort();  // nothing past the buffer
      }
    }
    plat::RegCloseKey(key);
  }
  return 0;
}
