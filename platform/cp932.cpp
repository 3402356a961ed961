/*
 * Compares, upper-cases, searches and copies CP932 text without mistaking trail bytes for
 * characters, and converts it to and from UTF-8. The walkers step by CharLen, except the
 * comparison, which carries a trail flag from byte to byte. Both the lenient and the strict
 * conversions go through Convert.
 */
#include "platform/cp932.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace plat {

int CompareNoCase(const char* a, const char* b) { return CompareNoCaseN(a, b, static_cast<size_t>(-1)); }

// One flag serves both strings, because the loop goes on only while their bytes match. Letters
// compare as capitals, so '_' (0x5F) sorts after 'a' (folded to 0x41).
int CompareNoCaseN(const char* a, const char* b, size_t n) {
  size_t i = 0;
  bool trail = false;  // the previous byte of both strings was a lead byte
  while (i < n) {
    unsigned char ca = static_cast<unsigned char>(a[i]);
    unsigned char cb = static_cast<unsigned char>(b[i]);
    if (!trail) {
      ca = static_cast<unsigned char>(FoldAscii(static_cast<char>(ca)));
      cb = static_cast<unsigned char>(FoldAscii(static_cast<char>(cb)));
    }
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
    trail = !trail && IsLeadByte(static_cast<unsigned char>(a[i]));
    ++i;
  }
  return 0;
}

void UpperAscii(char* s) {
  while (*s) {
    size_t n = CharLen(s);
    if (n == 1) *s = FoldAscii(*s);
    s += n;
  }
}

const char* FindLastSeparator(const char* s) {
  const char* last = nullptr;
  while (*s) {
    size_t n = CharLen(s);
    // In the pair 0x83 0x5C the second byte looks like a backslash, but CharLen is 2 and the pair
    // is stepped over.
    if (n == 1 && (*s == '\\' || *s == '/')) last = s;
    s += n;
  }
  return last;
}

namespace {

// Returns false if iconv lacks the pair, leaving out untouched. A strict failure leaves the text
// converted so far in out.
bool Convert(const char* to, const char* from, std::string_view in, std::string* out, bool strict) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out->clear();
  bool ok = true;
  std::string buf(in.size() * 4 + 16, '\0');
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  while (srcLeft > 0) {
    char* dst = buf.data();
    size_t dstLeft = buf.size();
    size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    // Appended before the error check, since iconv may have produced output before it stopped.
    out->append(buf.data(), dst - buf.data());
    if (r == static_cast<size_t>(-1)) {
      // The buffer is full, not the input bad; src and srcLeft have already advanced, so the next
      // pass resumes there.
      if (errno == E2BIG) continue;
      ok = false;
      if (strict) break;
      // Skip the character that does not convert: a whole double-byte character when the
      // source is CP932, one byte (and its continuation bytes) when it is UTF-8.
      size_t skip = 1;
      if (std::strcmp(from, "CP932") == 0) {
        if (srcLeft >= 2 && IsLeadByte(static_cast<unsigned char>(*src))) skip = 2;
      } else {
        while (skip < srcLeft && (static_cast<unsigned char>(src[skip]) & 0xC0) == 0x80) ++skip;
      }
      src += skip;
      srcLeft -= skip;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

std::string Cp932ToUtf8(std::string_view cp932) {
  std::string out;
  Convert("UTF-8", "CP932", cp932, &out, false);
  return out;
}

std::string Utf8ToCp932(std::string_view utf8) {
  std::string out;
  Convert("CP932", "UTF-8", utf8, &out, false);
  return out;
}

bool Cp932ToUtf8Strict(std::string_view cp932, std::string* out) { return Convert("UTF-8", "CP932", cp932, out, true); }
bool Utf8ToCp932Strict(std::string_view utf8, std::string* out) { return Convert("CP932", "UTF-8", utf8, out, true); }

size_t CopyCut(char* dst, size_t cap, std::string_view src) {
  if (cap == 0) return 0;
  size_t i = 0;
  while (i < src.size() && src[i] != '\0') {
    // The view need not be terminated, so CharLen may look at a second byte only when one exists.
    size_t n = (i + 1 < src.size()) ? CharLen(src.data() + i) : 1;
    // One byte is kept for the terminator: with cap 4 and two double-byte characters, 2 + 2 > 3
    // stops the copy after the first.
    if (i + n > cap - 1) break;
    i += n;
  }
  std::memcpy(dst, src.data(), i);
  dst[i] = '\0';
  return i;
}

size_t CopyCut(char* dst, size_t cap, const char* src) { return CopyCut(dst, cap, std::string_view(src ? src : "")); }

}  // namespace plat
