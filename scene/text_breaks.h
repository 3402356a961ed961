#pragma once
// The line-breaking table of the message text: which characters may not start a line (closing
// brackets and punctuation hang in the right margin), which may not end one (an opening bracket
// in the last column moves down), and the small kana and prolonged marks that move to the next
// line together with the punctuation after them. Codes are lead byte × 256 + trail byte.
#include <cstdint>

// Bytes of the character at p: 2 for a Shift-JIS lead byte with a trail byte, else 1; 0 at the
// terminator. Text is never stepped past its end.
int MsgCharLen(const char* p);
// The code of the character at p (the lead byte alone when it has no trail byte).
uint16_t MsgCharCode(const char* p);

// ‘“（〔［｛〈《「『【＋: the odd codes 0x8165..0x817B.
bool IsOpeningBracket(uint16_t code);
// Closing brackets and punctuation: 0x8101..0x814F and the even codes 0x8150..0x817A.
bool IsBreakClassB(uint16_t code);
// ー … 々 and the small kana.
bool IsBreakClassC(uint16_t code);
// The escape \n or \N (also with the at sign) at p.
bool IsNewLineEscape(const char* p);

// The break rules after a character was put on a line, with `column` characters now on it.
// next: the text at the read position. True when the line breaks before `next`.
bool BreaksBeforeNext(const char* next, int column, int columns);
