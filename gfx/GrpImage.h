#pragma once
// The picture record of the scene's sprites, buttons and window pictures, filled by GrpLoad.
// All its blocks come zeroed from the private heap (ZorAlloc / ZorTryAlloc, freed with ZorFree).
#include <cstddef>
#include <cstdint>

// x, y, width, height of a kind-2 cell, as its header stores them.
struct GrpCellRect {
  uint32_t x, y, width, height;
};

// One group of a kind-2 picture.
struct GrpGroup {
  uint16_t nSteps;    // length of the group's step-table entry (0 when the table has no entry)
  uint16_t nCurStep;  // 0 after loading
  uint32_t bRepeat;   // 0 when the entry's type byte is 2 (a mouth group, driven by the voice), else 1
  GrpCellRect cell;   // header of the group's last cell
  uint32_t nWait;     // blinking groups (type byte 1): draws left before the blink goes on; 0 after loading
};

// End mark of the group and block lists.
inline void* const kGrpListEnd = reinterpret_cast<void*>(static_cast<intptr_t>(-1));

struct GrpImage {
  int16_t m_nX = 0, m_nY = 0;
  int16_t m_nWidth = 0, m_nHeight = 0;  // animated kinds: the size of one frame
  int8_t m_nCellsM1 = 0;                // the picture is a vertical strip of this many plus one cells
  int8_t m_nKind = 0;                   // -8, 1, 2, 3, 8, 24, 32
  uint8_t m_nBlend = 0;                 // 0..5
  int8_t m_nCurCell = 0;
  uint8_t* m_pPalette = nullptr;  // 1024 bytes, B, G, R, unused (kinds 8 and -8)
  uint8_t* m_pPixels = nullptr;   // 8, -8: index bytes; 24, 32: B, G, R, A; 1, 3: every frame
  uint8_t* m_pAlpha = nullptr;    // 8, -8: one alpha byte per pixel
  char m_szName[32] = {};         // empty: hidden
  uint8_t m_nClass = 0;
  uint8_t m_nAlign = 0;
  uint16_t* m_pStepTable = nullptr;  // animated kinds: copy of the file's step table
  uint32_t m_nStepTableSize = 0;     // its size in bytes, so that readers stay within it
  uint16_t m_nFrames = 0;            // frames (1, 3) or cells (2)
  uint16_t m_nSequences = 0;         // sequences (1, 3) or groups (2)
  uint16_t m_nCurSeq = 0;
  uint16_t m_nCurStep = 0;
  GrpGroup** m_ppGroups = nullptr;  // kind 2: one record per group, ended by kGrpListEnd
  uint8_t** m_ppBlocks = nullptr;   // kind 2: cell blocks, then one patch per group after the first, ended by kGrpListEnd
  GrpCellRect* m_pCellRects = nullptr;  // kind 2: each cell's header, so that its block is known by size
};

// Frees every group record, then the list.
void GrpImageFreeFrames(GrpImage* image);
// Frees every cell block and patch, then the list (and the cells' headers).
void GrpImageFreeBlocks(GrpImage* image);
// The cell header kept in group record n, for a kind-2 record; null otherwise. n is checked
// against the groups the list holds (and, as always, the cell count).
const GrpCellRect* GrpImageGetCell(const GrpImage* image, int n);
// Frees every block the record holds and clears their pointers (palette included); the other
// fields stay as they are.
void GrpImageRelease(GrpImage* image);
