#pragma once
// The private heap: script values, tables, work buffers and saved-data buffers come from it zeroed.
#include <cstddef>

void* ZorAlloc(size_t size);   // zero-filled; never null (allocation failure ends the program)
void ZorFree(void* p);
