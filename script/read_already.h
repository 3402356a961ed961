#pragma once
// Read-already marks: g_pReadAlready holds one '%' node per reading position, named
// "file,label,sub-label" from g_szScriptFile, g_szLabel and g_szSubLabel, whose value is the
// highest statement number of the root context reached under that key. The root context's
// m_pReadNode caches the node of the current key; whoever frees or replaces g_pReadAlready must
// set it to null.
#include <cstddef>

constexpr size_t kReadKeySize = 256;

// Forms the key of the current position into key (kReadKeySize bytes).
void FormReadAlreadyKey(char* key);
// Records the current position: finds (or appends) the node of the current key and raises its
// value to the root context's statement number.
void MarkReadAlready();
