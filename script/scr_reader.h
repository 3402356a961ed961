#pragma once
// The statement reader: how the lines of a script file become statements. Statement text is
// kept as the reader makes it: blanks dropped (also inside quotes), "#" ends a statement.
#include <cstddef>

constexpr size_t kStatementBufSize = 65536;  // a statement holds at most 65,535 bytes

// Reads one statement at *pos into out (kStatementBufSize bytes), NUL-terminated, and leaves
// *pos at the start of what follows. Returns out. At the end of the text it returns "".
char* ScrReadStatement(char* out, const char** pos);
// The same, false (and out "") when the text has ended and there was no statement to read.
bool ScrReadNextStatement(char* out, const char** pos);

// Advances to the CR of the next CR LF, or to the end of the text; does not pass it.
void ScrSkipToEol(const char** pos);
// Advances over spaces and tabs.
void ScrSkipBlanks(const char** pos);
