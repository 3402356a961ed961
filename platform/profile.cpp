/*
 * Looks up values in INI text. ProfileLookup scans the text line by line and returns the first
 * match; GetPrivateProfileString feeds it a file and falls back to the default, and
 * GetPrivateProfileInt parses that string as a number.
 */
#include "platform/profile.h"

#include <cstdlib>
#include <vector>

#include "platform/cp932.h"
#include "platform/file.h"

namespace plat {

namespace {

// A settings file is a few hundred bytes; a larger one than this reads as missing.
constexpr size_t kProfileFileMax = 4u << 20;

// A '\r' is stripped only at the end, which is what makes CRLF lines work after the split at '\n'.
std::string Trim(const std::string& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return s.substr(b, e - b);
}

bool SameName(const std::string& a, const char* b) { return CompareNoCase(a.c_str(), b) == 0; }

// The ']' that closes a section name; a trail byte of 0x5D is part of its character.
size_t FindClose(const std::string& line) {
  const char* end = line.data() + line.size();
  for (const char* p = line.data() + 1; p < end; p += CharLen(p, end))
    if (*p == ']') return static_cast<size_t>(p - line.data());
  return std::string::npos;
}

}  // namespace

bool ProfileLookup(const std::string& text, const char* section, const char* key, std::string* value) {
  if (!section || !key) return false;
  bool inSection = false;
  size_t pos = 0;
  // The last line may lack a '\n': for "a=1" end becomes 3 and pos 4, which ends the loop.
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      size_t close = FindClose(line);
      // A header without ']' closes the current section and opens none, so the keys after it are
      // skipped. A section that appears twice is searched in both places.
      inSection = close != std::string::npos && SameName(Trim(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    size_t eq = line.find('=');
    if (eq == std::string::npos || !SameName(Trim(line.substr(0, eq)), key)) continue;
    std::string v = Trim(line.substr(eq + 1));
    // Two bytes are required so that a lone quote is not taken as a pair. Blanks inside the quotes
    // survive, as trimming came before.
    if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    *value = v;
    return true;
  }
  return false;
}

DWORD GetPrivateProfileString(const char* section, const char* key, const char* def, char* buf, DWORD size,
                              const char* file) {
  if (!buf || size == 0) return 0;
  std::string value;
  std::vector<uint8_t> bytes;
  bool found = file && ReadWholeFile(file, &bytes, kProfileFileMax) &&
               ProfileLookup(std::string(bytes.begin(), bytes.end()), section, key, &value);
  // A key that is present with an empty value counts as found and gives an empty string, not the
  // default.
  if (!found) {
    // The default loses its trailing blanks only.
    value = def ? def : "";
    while (!value.empty() && value.back() == ' ') value.pop_back();
  }
  return static_cast<DWORD>(CopyCut(buf, size, value));
}

UINT GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
  char buf[64];
  // A missing key and an empty value both give def. Text that does not start with a number gives
  // 0, and "12ab" gives 12.
  if (GetPrivateProfileString(section, key, "", buf, sizeof buf, file) == 0) return static_cast<UINT>(def);
  return static_cast<UINT>(std::strtol(buf, nullptr, 10));
}

}  // namespace plat
