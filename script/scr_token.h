#pragma once
// The small readers of statement text: identifier tokens, operators, string literals, number
// texts and their values. Each takes a read position by address and leaves it after what it
// read; none steps over the statement's terminating NUL.
#include <cstdint>

constexpr int kTokenBufSize = 256;   // tokens and string literals: at most 255 bytes
constexpr int kNumberBufSize = 32;   // number texts: at most 31 characters
constexpr int kOperatorBufSize = 3;  // operators: at most 2 characters

// Operators by index (assignments and conditions act on the index).
enum ScrOperator {
  OP_ADD_ASSIGN, OP_SUB_ASSIGN, OP_MUL_ASSIGN, OP_DIV_ASSIGN, OP_MOD_ASSIGN, OP_POW_ASSIGN,
  OP_ADD, OP_SUB, OP_MUL, OP_DIV, OP_MOD, OP_POW,
  OP_AND_ASSIGN, OP_OR_ASSIGN, OP_XOR_ASSIGN, OP_NOT_ASSIGN,
  OP_AND, OP_OR, OP_XOR, OP_NOT,
  OP_EQ, OP_NE, OP_LE, OP_GE, OP_LT, OP_GT, OP_ASSIGN,
  OP_COUNT
};
extern const char* const g_apszOperators[OP_COUNT + 1];

// Directive words after "^" by index.
enum ScrDirective {
  DIR_JP, DIR_GO, DIR_JSB, DIR_GSB, DIR_RET, DIR_IF, DIR_ELIF, DIR_ELSE, DIR_ENDI, DIR_SW,
  DIR_CASE, DIR_DF, DIR_ENDS, DIR_WH, DIR_CONT, DIR_BRK, DIR_ENDW, DIR_FOR, DIR_ENDF, DIR_DO,
  DIR_UNTL, DIR_MACRO, DIR_ENDM,
  DIR_COUNT
};
extern const char* const g_apszDirectives[DIR_COUNT + 1];

// Letters, digits, "_" and double-byte characters; stops at the first other byte. A token that
// reaches 256 bytes is cut to 255 (the rest of it is passed) and shown, caption "トークン取得エラー".
char* ScrReadToken(const char** pos, char* buf);
// One operator character and a following "=", or nothing (buf empty) when no operator is there.
void ScrReadOperator(char* buf, const char** pos);
// From just after the opening quote to the closing quote, which is passed. A backslash takes the
// next byte as it is. Over 255 bytes: cut and shown, caption "文字列取得エラー". Without a closing
// quote the literal ends with the statement.
char* ScrReadString(const char** pos, char* buf);
// An optional "-" or "~", an optional "0x"/"0X", then 0-9, A-F, a-f and ".". Over 31 characters:
// cut and shown, caption "数値取得エラー".
char* ScrReadNumber(const char** pos, char* buf);

// "-" negates and "~" complements; hexadecimal after "0x"/"0X", else decimal; conversion stops
// at the first character that does not fit and saturates at the 32-bit limits.
int32_t ParseIntLiteral(const char* text, int32_t* out);
// The text as a double (whatever the process locale), stored as a 32-bit float.
float ParseFloatLiteral(const char* text, float* out);
// Index of the first "." or -1: a number text with a dot is a float.
int FindDot(const char* text);
