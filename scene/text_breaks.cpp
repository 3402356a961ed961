/*
 * Splits message text into characters of one or two bytes and decides whether a line must break
 * before the next one. BreaksBeforeNext measures and codes that character, tests it against the
 * character classes and, where needed, looks one character further. The caller keeps the column
 * count; nothing is remembered between calls.
 */
#include "scene/text_breaks.h"

#include "platform/cp932.h"

namespace {

constexpr uint16_t kSmallKana[] = {
    0x829F, 0x82A1, 0x82A3, 0x82A5, 0x82A7, 0x82E1, 0x82E3, 0x82E5, 0x82C1, 0x82EC,           // ぁぃぅぇぉゃゅょっゎ
    0x8340, 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362, 0x838E, 0x8395,  // ァィゥェォャュョッヮヵ
    0x8396,                                                                                   // ヶ
};

}  // namespace

int MsgCharLen(const char* p) {
  if (p[0] == '\0') return 0;
  return plat::IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] != '\0' ? 2 : 1;
}

uint16_t MsgCharCode(const char* p) {
  const auto b0 = static_cast<unsigned char>(p[0]);
  if (MsgCharLen(p) != 2) return b0;
  return static_cast<uint16_t>((b0 << 8) | static_cast<unsigned char>(p[1]));
}

bool IsOpeningBracket(uint16_t code) { return code >= 0x8165 && code <= 0x817B && (code & 1) != 0; }

bool IsBreakClassB(uint16_t code) {
  if (code >= 0x8101 && code <= 0x814F) return true;
  return code >= 0x8150 && code <= 0x817A && (code & 1) == 0;
}

bool IsBreakClassC(uint16_t code) {
  if (code == 0x815B || code == 0x8163 || code == 0x8158) return true;
  for (uint16_t k : kSmallKana)
    if (code == k) return true;
  return false;
}

bool IsNewLineEscape(const char* p) { return (p[0] == '\\' || p[0] == '@') && (p[1] == 'n' || p[1] == 'N'); }

bool BreaksBeforeNext(const char* next, int column, int columns) {
  if (column < columns) {
    // An opening bracket would take the last column: it starts the next line instead.
    return column >= columns - 1 && MsgCharLen(next) == 2 && IsOpeningBracket(MsgCharCode(next));
  }
  // The line ends here anyway, and a break would add an empty one.
  if (next[0] == '\0' || IsNewLineEscape(next)) return false;
  const int len = MsgCharLen(next);
  const char* after = next + len;
  const uint16_t code = MsgCharCode(next);
  const bool nextC = len == 2 && IsBreakClassC(code);
  if (nextC && IsNewLineEscape(after)) return false;
  // Beyond the margin column these exceptions no longer apply and the line breaks.
  if (column == columns) {
    // One character at most hangs in the margin.
    if (next[0] == '@') return false;
    if (len == 2 && IsBreakClassB(code)) return false;
    // A small kana may hang alone. With punctuation after it two characters would need the margin,
    // so both move down.
    if (nextC && !(MsgCharLen(after) == 2 && IsBreakClassB(MsgCharCode(after)))) return false;
  }
  return true;
}
