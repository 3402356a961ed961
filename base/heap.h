#pragma once
// The private heap: script values, tables, work buffers and saved-data buffers come from it zeroed.
#include <cstddef>

void* ZorAlloc(size_t size);   // zero-filled; never null (allocation failure ends the program)
// zero-filled, or null when memory runs out (loaders that must leave their record unchanged)
void* ZorTryAlloc(size_t size);
void ZorFree(void* p);
