#pragma once
// The script loader: finds a script file, cuts it into numbered statements, indexes its labels
// and the local labels of the block entered, takes out its macros and positions the root
// context on the statement after the label.
#include <cstddef>
#include <cstdint>

// "::START\r\n^ret\r\n::END\r\n" and its NUL: used in place of a missing file or label.
extern const char g_szDefaultScript[23];

// Loads file NAME at its label (null: "START"). The sources, in order: "%s\txt\%s.TXT" (plain),
// "%s\SCR\%s.scr" (packed), member "%s.SCR" of the script archive (packed). A missing file or
// label is reported and the default script runs instead. Always 1.
int ScrLoadFile(const char* file, const char* label);

// Reads the script text held in g_WorkBufB (len bytes, terminated at len by the caller) as the
// loaded file (steps after the source was found). Always 1.
int ScrLoadText(size_t len, const char* file, const char* label);

// Puts the default script into g_WorkBufB; returns its length.
size_t ScrUseDefaultScript();

// Reads a macro body from *pos: statements up to and including the first that begins with
// "^endm", as items "1", "2", ... of a new `*` node of g_pMacros.
void ScrDefineMacro(const char* name, const char** pos);

// Rebuilds g_pLocalLabels for the block whose first statement is number line.
void ScrIndexLocalLabels(int32_t line);

// Finds the file's source and reads it into g_WorkBufB, terminated at its length (a packed
// source is read into g_WorkBufA and unpacked). 1 read, 0 when no source has it, -1 when the
// packed source found does not unpack (reported here).
int ScrReadSource(const char* file, size_t* len);
