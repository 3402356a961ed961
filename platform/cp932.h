#pragma once
// Text inside the program is CP932 (Shift-JIS with the Microsoft rows). These helpers step over
// double-byte characters so that no trail byte (which may be 0x5C '\' or an ASCII letter) is
// ever taken for a character of its own. Conversion to UTF-8 happens only at the layer's edge.
#include <cstddef>
#include <string>
#include <string_view>

namespace plat {

// Lead bytes of double-byte characters: 0x81-0x9F and 0xE0-0xFC.
inline bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

// Length in bytes of the character at p (1 or 2). A lead byte followed by the terminator, CR or
// LF counts as one byte, so no reader steps over a terminator.
inline size_t CharLen(const char* p) {
  unsigned char c = static_cast<unsigned char>(p[0]);
  if (!IsLeadByte(c)) return 1;
  unsigned char t = static_cast<unsigned char>(p[1]);
  if (t == 0 || t == '\r' || t == '\n') return 1;
  return 2;
}

// Same, bounded by the end of the data.
inline size_t CharLen(const char* p, const char* end) {
  if (end - p < 2) return 1;
  return CharLen(p);
}

// ASCII-only case folding: letters A-Z fold, bytes of double-byte characters never do.
inline char FoldAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Compares two CP932 strings ignoring the case of ASCII letters; trail bytes compare exactly.
// Returns <0, 0, >0 like strcmp.
int CompareNoCase(const char* a, const char* b);
int CompareNoCaseN(const char* a, const char* b, size_t n);

// Upper-cases ASCII letters in place, never touching the trail byte of a double-byte character.
void UpperAscii(char* s);

// Finds the last '\' or '/' that is a character of its own (not a trail byte); nullptr if none.
const char* FindLastSeparator(const char* s);

// CP932 <-> UTF-8 through iconv "CP932". Characters that cannot be converted are dropped.
std::string Cp932ToUtf8(std::string_view cp932);
std::string Utf8ToCp932(std::string_view utf8);
// Strict forms: false when any character does not convert.
bool Cp932ToUtf8Strict(std::string_view cp932, std::string* out);
bool Utf8ToCp932Strict(std::string_view utf8, std::string* out);

// Copies at most cap-1 bytes of src into dst and terminates it, never cutting a double-byte
// character in half. Returns the number of bytes copied. cap 0 writes nothing.
size_t CopyCut(char* dst, size_t cap, const char* src);
size_t CopyCut(char* dst, size_t cap, std::string_view src);

}  // namespace plat
