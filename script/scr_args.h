#pragma once
// The argument slots of the commands of id 128 and above, and the reader of argument lists.
#include <cstdint>

constexpr int kArgCount = 10;
constexpr int kArgBufSize = 256;

// Ten 256-byte value buffers: an int32 or a float in the first 4 bytes, or a NUL-terminated
// string of at most 255 bytes.
extern char* const g_apArgs[kArgCount];
// Type codes: '%' integer, '$' string, '!' float, 0 absent. The arguments given come first.
extern uint32_t g_anArgType[kArgCount];

// Fills the slots from "(item,item,...)" at *pos (no "(": no arguments). Items: $name, %name,
// !name (root variables; the type code is the prefix written), a quoted string, a number, or a
// bare name (a named constant). Every failure is a box captioned "デバッグ" and leaves the slot's
// value 0; *pos is left after the ")" (or at the end of the statement).
void ScrParseArgs(char* const* args, const char** pos, uint32_t* types);

// The slot's value read as the handler expects it, whatever its type code.
int32_t ScrArgInt(int i);
float ScrArgFloat(int i);
const char* ScrArgStr(int i);
