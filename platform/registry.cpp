/*
 * Answers registry calls from INI text. Opening a key only builds a path string and never looks at
 * the store; a query fetches the text and searches the section named by that path. A missing key
 * therefore shows up only when a value is queried, as ERROR_FILE_NOT_FOUND. Each opened key is a
 * heap object that the caller must hand to RegCloseKey.
 */
#include "platform/registry.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/backend.h"
#include "platform/cp932.h"
#include "platform/profile.h"

namespace plat {

struct RegKey {
  std::string path;  // "HKEY_CURRENT_USER\Software\..."
};

namespace {

constexpr std::streamoff kStoreMax = 4 << 20;

// Guards g_given and g_text.
std::mutex g_mutex;
bool g_given = false;
std::string g_text;

// The file is read afresh on each call, so a query sees edits made since the last one. On the
// headless back end the disk is not touched.
std::string StoreText() {
  std::lock_guard<std::mutex> lk(g_mutex);
  if (g_given || IsHeadless()) return g_text;
  std::string path;
  if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) path = std::string(x) + "/zor/registry.ini";
  else if (const char* h = std::getenv("HOME"); h && *h) path = std::string(h) + "/.config/zor/registry.ini";
  if (path.empty()) return "";
  // Opening at the end lets tellg give the size; the seek back to 0 is needed before reading.
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // A store larger than any set of keys the program asks for reads as empty, as a missing one.
  const std::streamoff size = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (size < 0 || size > kStoreMax) return "";
  in.seekg(0);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The two roots are fixed numbers, not pointers to a RegKey, so callers test for them here before
// they dereference or delete a handle.
const char* RootName(HKEY root) {
  if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
  if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
  return nullptr;
}

}  // namespace

LONG RegCreateKeyEx(HKEY root, const char* subKey, HKEY* out) { return RegOpenKeyEx(root, subKey, out); }

LONG RegOpenKeyEx(HKEY root, const char* subKey, HKEY* out) {
  if (!out) return ERROR_INVALID_HANDLE;
  *out = nullptr;
  std::string base;
  if (const char* r = RootName(root)) base = r;
  else if (root) base = root->path;
  else return ERROR_INVALID_HANDLE;
  auto* k = new RegKey;
  k->path = base;
  // Opening "Software" under the current user and then "A" under that key gives
  // "HKEY_CURRENT_USER\Software\A".
  if (subKey && *subKey) k->path += std::string("\\") + subKey;
  *out = k;
  return ERROR_SUCCESS;
}

LONG RegQueryValueEx(HKEY key, const char* name, DWORD* type, BYTE* data, DWORD* size) {
  if (!key || RootName(key)) return ERROR_INVALID_HANDLE;
  std::string value;
  if (!ProfileLookup(StoreText(), key->path.c_str(), name ? name : "", &value)) return ERROR_FILE_NOT_FOUND;
  // "dword:0000000A" is returned as the four bytes of 10; any other text is returned as a string.
  if (CompareNoCaseN(value.c_str(), "dword:", 6) == 0) {
    DWORD v = static_cast<DWORD>(std::strtoul(value.c_str() + 6, nullptr, 16));
    if (type) *type = REG_DWORD;
    if (!size) return ERROR_SUCCESS;
    // With null data only the needed size is reported. A buffer that is too small stays untouched
    // and *size tells what is needed.
    if (data && *size < 4) {
      *size = 4;
      return ERROR_MORE_DATA;
    }
    if (data) std::memcpy(data, &v, 4);
    *size = 4;
    return ERROR_SUCCESS;
  }
  if (type) *type = REG_SZ;
  // The terminator counts: "abc" needs 4 bytes.
  DWORD need = static_cast<DWORD>(value.size() + 1);
  if (!size) return ERROR_SUCCESS;
  if (data && *size < need) {
    *size = need;
    return ERROR_MORE_DATA;
  }
  if (data) std::memcpy(data, value.c_str(), need);
  *size = need;
  return ERROR_SUCCESS;
}

LONG RegCloseKey(HKEY key) {
  if (!key || RootName(key)) return ERROR_INVALID_HANDLE;
  delete key;
  return ERROR_SUCCESS;
}

namespace headless {
void SetRegistry(const std::string& iniText) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_text = iniText;
  // A flag of its own lets an empty text replace the file too.
  g_given = true;
}
void ResetRegistry() {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_text.clear();
  g_given = false;
}
}  // namespace headless

}  // namespace plat
