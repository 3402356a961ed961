#pragma once
// The picture object of the screens that show a picture file whole (the gallery viewer, the
// status screen's glow): any picture kind decoded to 32-bit pixels. Stills and the frames of
// kinds 1 and 3 (stacked one above the other) live in one CBuffer; the cell animation (kind 2) in
// separate cell blocks with background patches. Stepping through the animation is the screens'
// business; this object gives them the frames and the step table.
#include <cstddef>
#include <cstdint>

#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"

struct AnimImage {
  int m_nKind = 0;  // 24 for 8-bit and 24-bit files, otherwise the file's kind
  CBuffer m_Picture;
  uint8_t** m_ppBlocks = nullptr;         // kind 2: cells, then patches, ended by kGrpListEnd
  GrpCellRect* m_pGroupRects = nullptr;   // kind 2: one per group, its last cell's header
  uint16_t* m_pStepTable = nullptr;       // kinds 1, 2, 3
  uint32_t m_nStepTableSize = 0;          // bytes
  uint16_t m_nFrames = 0;                 // frames (1, 3), cells (2), 1 for a still picture
  uint16_t m_nSequences = 0;              // sequences (1, 3), groups (2), 1 for a still picture
};

void AnimImageInit(AnimImage* image);
void AnimImageFreeFrames(AnimImage* image);
void AnimImageRelease(AnimImage* image);
// Decodes a whole picture file and frees it (with free(), as ReadGrpFileCmp hands it out) on
// every path. 1 on success; 0 when the file is not a picture it can back (its header, sizes,
// offsets or tables run outside it) or memory runs out, and the image is then as it was.
// Unknown kinds decode nothing and still answer 1.
int AnimImageDecode(AnimImage* image, uint8_t* file, size_t size);
// The length of step-table entry n; 1 when there is no table or no such entry.
int AnimImageGetStepLength(const AnimImage* image, int n);
// Group n's rectangle for a kind-2 image; null otherwise.
const GrpCellRect* AnimImageGetCell(int n, const AnimImage* image);
