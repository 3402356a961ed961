#pragma once
// The lighter picture loaders of the screens and the particle effects: a whole file in memory,
// a bitmap into a CBuffer, a run-packed picture into a CBuffer.
#include <cstddef>
#include <cstdint>

#include "gfx/CBuffer.h"

// The whole file of a picture, in a block from malloc that the caller frees, or null. Looks for
// the loose file "grp\<name>" under the base folder, then the member `name` of the picture
// archive, then the member of the same stem with ".cmp", unpacked. *size gets the byte count.
uint8_t* ReadGrpFileCmp(const char* name, size_t* size);

// Reads a bitmap with ReadGrpFileCmp into dst (created 32-bit, at least the picture's size):
// an 8-bit file through its palette, any other bit count as 24-bit rows from byte 54. Rows are
// padded to 4 bytes as in any bitmap; the file's bottom row lands at the top unless the file is
// stored top row first. dst's alpha bytes are left as they were. 1, or 0 when the file is
// missing or cannot back its header.
int GrpLoadBmp(const char* name, CBuffer* dst);
int GrpLoadBmpFromMemory(const uint8_t* file, size_t size, CBuffer* dst);

// Decodes a kind -8 or kind 32 picture held in memory into dst's 32-bit pixels (dst created at
// least the picture's size). 1, or 0 when the file is of another kind (dst is left untouched),
// cannot back its header, or dst is smaller than the picture.
int GrpDecodeAbm(const uint8_t* file, size_t size, CBuffer* dst);
