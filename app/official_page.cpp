#include "app/official_page.h"

#include <cstring>

#include "platform/cp932.h"
#include "platform/shell.h"

const char* g_szOfficialPageUrl = "https://www.example.com/halvenmoor/";

namespace {

bool StartsWithNoCase(const char* s, const char* prefix) {
  return plat::CompareNoCaseN(s, prefix, std::strlen(prefix)) == 0;
}

// http(s):// with a host, and no blanks or control bytes anywhere: the desktop's handler then
// opens it as an address and never as a file or a command.
bool IsWebAddress(const char* a) {
  size_t skip = StartsWithNoCase(a, "https://") ? 8 : StartsWithNoCase(a, "http://") ? 7 : 0;
  if (!skip || a[skip] == '\0' || a[skip] == '/') return false;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(a); *p; ++p)
    if (*p <= 0x20 || *p == 0x7F) return false;
  return true;
}

}  // namespace

int OpenOfficialPage(const char* address) {
  if (!address || !IsWebAddress(address)) return 0;
  return plat::OpenExternal(address) ? 1 : 0;
}
