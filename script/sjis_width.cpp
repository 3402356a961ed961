/*
 * Converts text between single-byte characters and their double-byte forms, and prints floats with
 * a double-byte point. Two tables serve both directions: SjisFullWidthOf indexes them by byte
 * value and SjisHalfWidthOf searches them. Both return 0 for no partner, a value no table entry
 * uses, and the string converters then copy the character unchanged. They work one character at a
 * time, so a voiced kana stays in two parts: bytes B6 DE become 834A 814A, and 834B has no
 * single-byte form.
 */
#include "script/sjis_width.h"

#include <cmath>
#include <cstdio>

#include "script/scr_sjis.h"

namespace {

// 0x20..0x7E. Digits and Latin letters run on in their own rows; the signs are scattered.
const uint16_t kAsciiFull[0x7F - 0x20] = {
    /* 20 */ 0x8140, 0x8149, 0x8168, 0x8194, 0x8190, 0x8193, 0x8195, 0x8166,
    /* 28 */ 0x8169, 0x816A, 0x8196, 0x817B, 0x8143, 0x817C, 0x8144, 0x815E,
    /* 30 */ 0x824F, 0x8250, 0x8251, 0x8252, 0x8253, 0x8254, 0x8255, 0x8256,
    /* 38 */ 0x8257, 0x8258, 0x8146, 0x8147, 0x8183, 0x8181, 0x8184, 0x8148,
    /* 40 */ 0x8197, 0x8260, 0x8261, 0x8262, 0x8263, 0x8264, 0x8265, 0x8266,
    /* 48 */ 0x8267, 0x8268, 0x8269, 0x826A, 0x826B, 0x826C, 0x826D, 0x826E,
    /* 50 */ 0x826F, 0x8270, 0x8271, 0x8272, 0x8273, 0x8274, 0x8275, 0x8276,
    /* 58 */ 0x8277, 0x8278, 0x8279, 0x816D, 0x818F, 0x816E, 0x814F, 0x8151,
    /* 60 */ 0x8165, 0x8281, 0x8282, 0x8283, 0x8284, 0x8285, 0x8286, 0x8287,
    /* 68 */ 0x8288, 0x8289, 0x828A, 0x828B, 0x828C, 0x828D, 0x828E, 0x828F,
    /* 70 */ 0x8290, 0x8291, 0x8292, 0x8293, 0x8294, 0x8295, 0x8296, 0x8297,
    /* 78 */ 0x8298, 0x8299, 0x829A, 0x816F, 0x8162, 0x8170, 0x8150,
};

// 0xA1..0xDF: the half-width punctuation and katakana.
const uint16_t kKanaFull[0xE0 - 0xA1] = {
    /* A1 */ 0x8142, 0x8175, 0x8176, 0x8141, 0x8145, 0x8392, 0x8340,
    /* A8 */ 0x8342, 0x8344, 0x8346, 0x8348, 0x8383, 0x8385, 0x8387, 0x8362,
    /* B0 */ 0x815B, 0x8341, 0x8343, 0x8345, 0x8347, 0x8349, 0x834A, 0x834C,
    /* B8 */ 0x834E, 0x8350, 0x8352, 0x8354, 0x8356, 0x8358, 0x835A, 0x835C,
    /* C0 */ 0x835E, 0x8360, 0x8363, 0x8365, 0x8367, 0x8369, 0x836A, 0x836B,
    /* C8 */ 0x836C, 0x836D, 0x836E, 0x8371, 0x8374, 0x8377, 0x837A, 0x837D,
    /* D0 */ 0x837E, 0x8380, 0x8381, 0x8382, 0x8384, 0x8386, 0x8388, 0x8389,
    /* D8 */ 0x838A, 0x838B, 0x838C, 0x838D, 0x838F, 0x8393, 0x814A, 0x814B,
};

}  // namespace

uint16_t SjisFullWidthOf(unsigned char c) {
  // 'A' is 0x41, so index 0x21 gives 0x8260.
  if (c >= 0x20 && c <= 0x7E) return kAsciiFull[c - 0x20];
  if (c >= 0xA1 && c <= 0xDF) return kKanaFull[c - 0xA1];
  return 0;
}

unsigned char SjisHalfWidthOf(unsigned char lead, unsigned char trail) {
  const uint16_t code = static_cast<uint16_t>(lead << 8 | trail);
  // The mapping is one to one, so the reverse is a search of the two short tables.
  for (unsigned c = 0x20; c <= 0x7E; ++c) {
    if (kAsciiFull[c - 0x20] == code) return static_cast<unsigned char>(c);
  }
  for (unsigned c = 0xA1; c <= 0xDF; ++c) {
    if (kKanaFull[c - 0xA1] == code) return static_cast<unsigned char>(c);
  }
  return 0;
}

void ToHalfWidth(const char* input, char* output, size_t cap) {
  // With no room even for the terminator nothing is written; cap - 1 below would also wrap round
  // to a huge limit.
  if (cap == 0) return;
  size_t o = 0;
  for (const char* p = input; *p != '\0';) {
    const size_t len = ScrCharLen(p);
    unsigned char half = 0;
    if (len == 2) half = SjisHalfWidthOf(static_cast<unsigned char>(p[0]), static_cast<unsigned char>(p[1]));
    if (half != 0) {
      if (o + 1 > cap - 1) break;
      output[o++] = static_cast<char>(half);
    } else {
      if (o + len > cap - 1) break;
      for (size_t k = 0; k < len; ++k) output[o++] = p[k];
    }
    p += len;
  }
  output[o] = '\0';
}

// Output can grow to twice the input, so 2 * strlen(input) + 1 bytes avoid a cut, and the buffers
// must not overlap. Copying stops at the first character that does not fit: with cap 6, "ABC"
// gives two double-byte characters in four bytes.
void ToFullWidth(const char* input, char* output, size_t cap) {
  if (cap == 0) return;
  size_t o = 0;
  for (const char* p = input; *p != '\0';) {
    const size_t len = ScrCharLen(p);
    const uint16_t full = len == 1 ? SjisFullWidthOf(static_cast<unsigned char>(*p)) : 0;
    if (full != 0) {
      if (o + 2 > cap - 1) break;
      output[o++] = static_cast<char>(full >> 8);
      output[o++] = static_cast<char>(full & 0xFF);
    } else {
      if (o + len > cap - 1) break;
      for (size_t k = 0; k < len; ++k) output[o++] = p[k];
    }
    p += len;
  }
  output[o] = '\0';
}

namespace {
// Casting an out-of-range double to a 64-bit integer is undefined, so values are held at 9.2e18,
// just under 2^63.
long long TruncToInteger(double v) {
  if (!(v == v)) return 0;  // not a number
  if (v >= 9.2e18) return 9200000000000000000LL;
  if (v <= -9.2e18) return -9200000000000000000LL;
  return static_cast<long long>(v);
}
}  // namespace

char* FloatToText(float f, char* output, size_t cap) {
  const double value = static_cast<double>(f);
  // The fraction is truncated, not rounded: 0.7f is stored as about 0.69999999 and gives 699999,
  // while -1.25 prints as "-1．-250000". For an infinity the subtraction yields NaN, so the
  // fraction is 0.
  const long long frac = TruncToInteger((value - std::trunc(value)) * 1000000.0);
  if (std::isfinite(value) && std::fabs(value) >= 9.2e18) {
    // Beyond 64-bit integers a float is a whole number: its exact decimal text.
    std::snprintf(output, cap, "%.0f．%lld", std::trunc(value), frac);
  } else {
    std::snprintf(output, cap, "%lld．%lld", TruncToInteger(value), frac);
  }
  return output;
}
