#pragma once
// Script variables read and written from outside the interpreter (the status screen).
#include <cstdint>

// Out := 0; the exact name among the global variables (global 1) or the root context's
// variables (any other value): a '$' variable gives its text, a '%' variable gives no text and
// its value in out; any other type, and no match, give no text (nullptr).
const char* GetScriptVariable(const char* name, int global, int32_t* out);
// The root context's '%' variable of that exact name takes the value: 1; otherwise 0.
int SetScriptIntVariable(const char* name, int32_t value);
