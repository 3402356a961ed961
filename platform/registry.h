#pragma once
// The registry as a read-only store: an INI file (default $XDG_CONFIG_HOME/zor/registry.ini, else
// ~/.config/zor/registry.ini) whose sections are key paths such as
// "HKEY_CURRENT_USER\Software\Tovar\<SubKey>". A value is "Name=text" (a string) or
// "Name=dword:0000000A" (a 32-bit value, hexadecimal). Nothing is ever written: opening or
// "creating" a key that is not there gives an empty key. A sub-key name is only ever a section
// name, never a path.
#include <string>

#include "platform/win32.h"

namespace plat {

struct RegKey;
using HKEY = RegKey*;
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<uintptr_t>(0x80000002u));

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

LONG RegCreateKeyEx(HKEY root, const char* subKey, HKEY* out);
LONG RegOpenKeyEx(HKEY root, const char* subKey, HKEY* out);
// Strings come back terminated; *size is in and out (bytes, terminator included).
LONG RegQueryValueEx(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size);
LONG RegCloseKey(HKEY key);

namespace headless {
// The store's contents as INI text (replaces the file).
void SetRegistry(const std::string& iniText);
}  // namespace headless

}  // namespace plat
