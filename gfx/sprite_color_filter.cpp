/*
 * Filters a picture's pixels where they lie, by wrapping each block in a temporary CBuffer and
 * passing it to PixApplyColorFilter. ApplyColorFilter chooses the blocks and their sizes from the
 * picture's kind.
 */
#include "gfx/sprite_color_filter.h"

#include "base/mmx_switch.h"
#include "gfx/CBuffer.h"
#include "gfx/color_filter.h"

namespace {
void FilterBlock(uint8_t* pixels, uint32_t w, uint32_t h, int f) {
  if (!pixels || !w || !h) return;
  CBuffer view;
  view.AttachBits(32, static_cast<int>(w), static_cast<int>(h), pixels);
  view.m_pMMXFlag = g_pUseMMX;  // the filters' vector path computes the same pixels
  PixApplyColorFilter(&view, static_cast<int>(w), static_cast<int>(h), f);
}
}  // namespace

void ApplyColorFilter(GrpImage* image, int f) {
  if (!image->m_szName[0] || image->m_nClass != 0) return;
  // A negative size becomes 0, which FilterBlock skips, instead of a huge unsigned number.
  const uint32_t w = image->m_nWidth < 0 ? 0 : image->m_nWidth;
  const uint32_t h = image->m_nHeight < 0 ? 0 : image->m_nHeight;
  switch (image->m_nKind) {
    case 24:
    case 32:
      FilterBlock(image->m_pPixels, w, h, f);
      break;
    case 1:
    case 3:
      // The frames lie one below another in a single block, so three 64 x 48 frames are filtered
      // as one 64 x 144 picture.
      FilterBlock(image->m_pPixels, w, h * image->m_nFrames, f);
      break;
    case 2: {
      if (!image->m_ppBlocks || !image->m_pCellRects || !image->m_ppGroups) break;
      const int cells = image->m_nFrames;
      // The end marker stops the walk, not a count. With 4 cells, block 3 is the last cell and
      // block 4 takes its size from group 1.
      for (int i = 0; image->m_ppBlocks[i] != kGrpListEnd; ++i) {
        // Cells first, then one patch per group after the first, each the size of its group.
        const GrpCellRect& r = i < cells ? image->m_pCellRects[i] : image->m_ppGroups[i - cells + 1]->cell;
        FilterBlock(image->m_ppBlocks[i], r.width, r.height, f);
      }
      break;
    }
    default:
      break;
  }
}
