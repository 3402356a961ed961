#pragma once
// The cell animation (picture kind 2), shared by GrpLoad and AnimImage: independently sized cells,
// each with a 17-byte header (x, y, width, height as u32, then a group key) and colour-run pixels.
// Consecutive cells with the same key form a group. Every group after the first gets a background
// patch cut from the first cell at the group's place, and the group's rectangle is cleared in the
// cells that group 0 steps through, except for group 3, whose rectangle keeps the base pixels.
#include <cstddef>
#include <cstdint>

#include "gfx/GrpImage.h"
#include "gfx/picture_format.h"

struct CellSet {
  // cells + groups - 1 blocks (cell pixels, then patches), then kGrpListEnd; pitch width x 4.
  uint8_t** blocks = nullptr;
  GrpCellRect* groupRects = nullptr;  // one per group: the header of its last cell
  GrpCellRect* cellRects = nullptr;   // one per cell: its header
  int cells = 0;
  int groups = 0;
};

enum class CellSetResult { kOk, kBadPicture, kNoMemory };

// Builds the cells of a kind-2 file. Checks every cell offset, header and size against the file,
// the group index against the group count, and the cell numbers and rectangles it clears or
// copies against the cells that exist. On failure nothing is left allocated.
CellSetResult BuildCellSet(const uint8_t* file, size_t size, const AnimLayout& layout, CellSet* out);
// Frees the blocks, the list and both rectangle arrays.
void FreeCellSet(CellSet* set);
