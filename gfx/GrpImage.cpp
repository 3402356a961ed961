/*
 * Frees the heap blocks a picture record owns and looks up its kind-2 cell headers. The lists are
 * walked to their end mark rather than by the record's counts, so a list must be terminated before
 * it is freed.
 */
#include "gfx/GrpImage.h"

#include "base/heap.h"

void GrpImageFreeFrames(GrpImage* image) {
  if (!image->m_ppGroups) return;
  for (GrpGroup** p = image->m_ppGroups; *p != kGrpListEnd; ++p) ZorFree(*p);
  ZorFree(image->m_ppGroups);
  image->m_ppGroups = nullptr;
}

void GrpImageFreeBlocks(GrpImage* image) {
  // Comes before the early return, so the headers are freed even without a block list.
  ZorFree(image->m_pCellRects);
  image->m_pCellRects = nullptr;
  if (!image->m_ppBlocks) return;
  for (uint8_t** p = image->m_ppBlocks; *p != kGrpListEnd; ++p) ZorFree(*p);
  ZorFree(image->m_ppBlocks);
  image->m_ppBlocks = nullptr;
}

const GrpCellRect* GrpImageGetCell(const GrpImage* image, int n) {
  // Releasing a record leaves its kind and counts, so the null list test is what rejects it here.
  if (image->m_nKind != 2 || n < 0 || n >= image->m_nFrames || n >= image->m_nSequences || !image->m_ppGroups) {
    return nullptr;
  }
  // The count and the list agree for records GrpLoad made; the walk keeps a stray count safe.
  for (int k = 0; k <= n; ++k) {
    if (image->m_ppGroups[k] == kGrpListEnd) return nullptr;
  }
  return &image->m_ppGroups[n]->cell;
}

void GrpImageRelease(GrpImage* image) {
  GrpImageFreeFrames(image);
  GrpImageFreeBlocks(image);
  ZorFree(image->m_pPalette);
  ZorFree(image->m_pPixels);
  ZorFree(image->m_pAlpha);
  ZorFree(image->m_pStepTable);
  image->m_pPalette = nullptr;
  image->m_pPixels = nullptr;
  image->m_pAlpha = nullptr;
  image->m_pStepTable = nullptr;
  image->m_nStepTableSize = 0;
}
