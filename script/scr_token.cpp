/*
 * Cuts statement text into pieces and turns number texts into values. Each reader works on a local
 * copy of the position, fills and terminates the caller's buffer, and then writes the position
 * back. Text too long for its buffer is still consumed to its end, so the caller resumes after it
 * and not in its middle. ScrReadNumber keeps the sign and the 0x prefix in the text because
 * ParseIntLiteral takes sign and base from them.
 */
#include "script/scr_token.h"

#include <locale.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "script/scr_message.h"
#include "script/scr_sjis.h"

// Entries stand in ScrOperator order, and a missing one would still compile and leave a null
// pointer at the end.
const char* const g_apszOperators[OP_COUNT + 1] = {
    "+=", "-=", "*=", "/=", "%=", "`=", "+", "-", "*", "/", "%", "`", "&=", "|=",
    "^=", "~=", "&", "|", "^", "~", "==", "!=", "<=", ">=", "<", ">", "=", "",
};

const char* const g_apszDirectives[DIR_COUNT + 1] = {
    "jp", "go", "jsb", "gsb", "ret", "if", "elif", "else", "endi", "sw", "case", "df",
    "ends", "wh", "cont", "brk", "endw", "for", "endf", "do", "untl", "macro", "endm", "",
};

namespace {

bool IsTokenChar(const char* p) {
  char c = *p;
  return IsSjisLead(static_cast<unsigned char>(c)) || ScrIsAsciiLetter(c) || ScrIsDigit(c) || c == '_';
}

// strchr also matches the terminator, so without the NUL test ScrReadOperator would step past the
// end of the statement.
bool IsOperatorChar(char c) { return c != '\0' && std::strchr("+-*/%&^~!><=`|", c) != nullptr; }

bool IsNumberChar(char c) {
  return ScrIsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f') || c == '.';
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

bool IsCSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// strtol of a 32-bit long: leading white space, a sign, an optional 0x for base 16; stops at the
// first character that does not fit, 0 when nothing fits, saturates at the 32-bit limits.
int32_t StrToLong32(const char* s, int base) {
  while (IsCSpace(*s)) ++s;
  bool neg = false;
  if (*s == '+' || *s == '-') neg = (*s++ == '-');
  if (base == 16 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && HexValue(s[2]) < 16) s += 2;
  const uint64_t limit = neg ? 2147483648u : 2147483647u;
  uint64_t v = 0;
  for (int d; (d = HexValue(*s)) < base; ++s) {
    v = v * base + d;
    if (v > limit) v = limit + 1;  // saturated; keep consuming digits
  }
  if (v > limit) v = limit;
  uint32_t u = static_cast<uint32_t>(v);
  if (neg) u = 0u - u;
  return static_cast<int32_t>(u);
}

locale_t CLocale() {
  static locale_t loc = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  return loc;
}

}  // namespace

char* ScrReadToken(const char** pos, char* buf) {
  const char* p = *pos;
  size_t n = 0;
  bool cut = false;
  while (IsTokenChar(p)) {
    size_t len = ScrCharLen(p);
    // Once set, cut stays set: with 254 bytes stored a double-byte character does not fit, and a
    // single byte after it must not be joined on in its place.
    if (n + len > kTokenBufSize - 1) cut = true;
    if (!cut) {
      std::memcpy(buf + n, p, len);
      n += len;
    }
    p += len;
  }
  buf[n] = '\0';
  *pos = p;
  if (cut) ScrShowText(buf, "トークン取得エラー");
  return buf;
}

void ScrReadOperator(char* buf, const char** pos) {
  const char* p = *pos;
  int n = 0;
  if (IsOperatorChar(*p)) {
    buf[n++] = *p++;
    // Only "=" can join the first character, so "=-5" yields "=" and leaves the minus for the
    // number.
    if (*p == '=') buf[n++] = *p++;
  }
  buf[n] = '\0';
  *pos = p;
}

char* ScrReadString(const char** pos, char* buf) {
  const char* p = *pos;
  size_t n = 0;
  bool cut = false;
  auto put = [&](const char* src, size_t len) {
    if (n + len > kTokenBufSize - 1) cut = true;
    if (!cut) {
      std::memcpy(buf + n, src, len);
      n += len;
    }
  };
  while (*p != '\0') {
    if (*p == '"') {
      ++p;
      break;
    }
    if (*p == '\\') {
      if (p[1] == '\0') {  // a backslash that ends the statement takes nothing
        ++p;
        break;
      }
      put(p + 1, 1);
      p += 2;
      continue;
    }
    // Whole characters are stepped over because the second byte of a Shift-JIS character can be
    // 0x5C, which would otherwise pass for a backslash.
    size_t len = ScrCharLen(p);
    put(p, len);
    p += len;
  }
  buf[n] = '\0';
  *pos = p;
  if (cut) ScrShowText(buf, "文字列取得エラー");
  return buf;
}

char* ScrReadNumber(const char** pos, char* buf) {
  const char* p = *pos;
  int n = 0;
  bool cut = false;
  auto put = [&](char c) {
    if (n >= kNumberBufSize - 1) cut = true;
    if (!cut) buf[n++] = c;
  };
  if (*p == '-' || *p == '~') put(*p++);
  if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')) {
    put(*p++);
    put(*p++);
  }
  while (IsNumberChar(*p)) put(*p++);
  buf[n] = '\0';
  *pos = p;
  if (cut) ScrShowText(buf, "数値取得エラー");
  return buf;
}

int32_t ParseIntLiteral(const char* text, int32_t* out) {
  char sign = 0;
  if (*text == '-' || *text == '~') sign = *text++;
  int base = (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) ? 16 : 10;
  // The sign is applied after conversion, in unsigned arithmetic where wrapping is defined:
  // "~0x0F" converts 15 and gives -16, and "0xFFFFFFFF" saturates to 2147483647.
  uint32_t v = static_cast<uint32_t>(StrToLong32(text, base));
  if (sign == '-') v = 0u - v;
  if (sign == '~') v = ~v;
  int32_t r = static_cast<int32_t>(v);
  if (out) *out = r;
  return r;
}

float ParseFloatLiteral(const char* text, float* out) {
  double d = strtod_l(text, nullptr, CLocale());
  // A double outside the float range has no defined conversion, so it is replaced by an infinity:
  // "1e39" ends as positive infinity.
  float f;
  if (std::isnan(d)) f = static_cast<float>(d);
  else if (d > FLT_MAX) f = INFINITY;
  else if (d < -FLT_MAX) f = -INFINITY;
  else f = static_cast<float>(d);
  if (out) *out = f;
  return f;
}

int FindDot(const char* text) {
  const char* d = std::strchr(text, '.');
  return d ? static_cast<int>(d - text) : -1;
}
