#pragma once
// The script reader's view of Shift-JIS: lead bytes are 0x81-0x9F and 0xE0-0xEF only (0xF0-0xFC,
// which the platform layer counts as lead bytes for the user-defined rows, are single bytes in
// scripts). A lead byte followed by the end of the text, CR or LF is a character of its own, so
// no reader ever steps over a terminator or a line end.
#include <cstddef>

inline int IsSjisLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }

inline size_t ScrCharLen(const char* p) {
  if (!IsSjisLead(static_cast<unsigned char>(p[0]))) return 1;
  char t = p[1];
  return (t == '\0' || t == '\r' || t == '\n') ? 1 : 2;
}

// True for a character that starts a double-byte pair that is really there.
inline bool ScrIsDoubleByte(const char* p) { return ScrCharLen(p) == 2; }

inline bool ScrIsBlank(char c) { return c == ' ' || c == '\t'; }
inline bool ScrIsLineEnd(const char* p) { return p[0] == '\r' && p[1] == '\n'; }
inline bool ScrIsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
inline bool ScrIsDigit(char c) { return c >= '0' && c <= '9'; }

// Copies at most cap-1 bytes of src (up to n bytes of it) into dst and terminates it, never
// cutting a double-byte character in half. Returns the bytes copied. Every copy of script text
// into a fixed field goes through this.
inline size_t ScrCopyCut(char* dst, size_t cap, const char* src, size_t n = static_cast<size_t>(-1)) {
  if (cap == 0) return 0;
  size_t i = 0;
  while (i < n && src[i] != '\0') {
    size_t len = ScrCharLen(src + i);
    if (len == 2 && i + 1 >= n) len = 1;
    if (i + len > cap - 1) break;
    for (size_t k = 0; k < len; ++k) dst[i + k] = src[i + k];
    i += len;
  }
  dst[i] = '\0';
  return i;
}
