#pragma once
// Conversions between the single-byte characters of code page 932 (printable ASCII and the
// half-width katakana) and their double-byte forms, as the code page's own single-byte to
// double-byte mapping defines them, and the text form of a float the `str` command shows.
#include <cstddef>
#include <cstdint>

// The double-byte form (lead byte << 8 | trail byte) of a single byte, or 0 when it has none.
uint16_t SjisFullWidthOf(unsigned char c);
// The single byte of a double-byte character, or 0 when it has none.
unsigned char SjisHalfWidthOf(unsigned char lead, unsigned char trail);

// Copies input to output (cap bytes, terminated; a double-byte character is never cut),
// converting each double-byte character that has a single-byte form to that byte.
void ToHalfWidth(const char* input, char* output, size_t cap);
// Copies input to output (cap bytes, terminated; a character is never cut), converting each
// single-byte character that has a double-byte form to that form.
void ToFullWidth(const char* input, char* output, size_t cap);

// The decimal text of trunc(f), "．", then the decimal text of trunc(frac(f) * 1000000) (no
// leading zeros; a negative fraction carries its own minus sign). Output of cap bytes, cut.
char* FloatToText(float f, char* output, size_t cap);
