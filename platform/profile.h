#pragma once
// Profile (INI) files read the way the program expects of GetPrivateProfileStringA: section and
// key names match without regard to ASCII case, names and values are trimmed of blanks, a value
// in matching quotes loses them, CRLF and LF line ends both work, and the result is cut to the
// buffer. A missing file, section or key gives the default.
#include <cstddef>
#include <string>

#include "platform/win32.h"

namespace plat {

// Returns the number of bytes written before the terminator.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size,
                              const char* file);
UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file);

// The same on text in memory (the registry store and tests use it). False when not found.
bool ProfileLookup(const std::string& text, const char* section, const char* key, std::string* value);

}  // namespace plat
