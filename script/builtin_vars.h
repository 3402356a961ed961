#pragma once
// What the interpreter starts with: the built-in variables, the named constants and the bottom
// of the call stack. The system initialisation empties the lists, then creates these.
#include <cstddef>
#include <cstdint>

struct ScrConstantDef {
  const char* name;
  int32_t value;
};
// The named constants in their order (all integers).
extern const ScrConstantDef g_aScrConstants[];
extern const size_t g_nScrConstantCount;

// Empties g_pMacros, g_pLabels, g_pLocalLabels, the root context's call stack and variables
// and g_pConstants.
void ScrEmptyLists();
// Appends "reg" ($ ""), "dbg" (% 0) and "bgm" ($ "") to the root variables, the named
// constants to g_pConstants and "top" (% 0) to the root call stack.
void ScrCreateBuiltins();
// Frees every list of the interpreter (the teardown): constants, root variables and call stack,
// labels, local labels, macros and statements.
void ScrFreeLists();
