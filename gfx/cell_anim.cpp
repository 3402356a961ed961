/*
 * Turns a cell-animation file into a CellSet of decoded 32-bit blocks. BuildCellSet first walks
 * the cell headers, checking them and numbering their groups, then allocates the blocks, and after
 * that decodes the pixels. The background patches are cut from cell 0 before the clearing pass,
 * since that pass can wipe parts of cell 0 itself. FreeCellSet releases the result and also a
 * half-allocated set.
 */
#include "gfx/cell_anim.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/heap.h"
#include "gfx/pix_copy.h"
#include "gfx/pixel_decode.h"

namespace {

struct CellInfo {
  uint32_t offset;
  GrpCellRect rect;
  int group;
};

// The part of rect r that lies inside a w x h block, as [x0, x1) x [y0, y1).
struct Span {
  uint32_t x0, y0, x1, y1;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
};
// The sums are made in 64 bits because an x near the top of the 32-bit range would wrap. With x
// 1200, width 200 and w 1280 the span is [1200, 1280); a rectangle that starts at or past w gives
// x0 equal to x1, which is empty.
Span Clip(const GrpCellRect& r, uint32_t w, uint32_t h) {
  uint64_t x1 = std::min<uint64_t>(static_cast<uint64_t>(r.x) + r.width, w);
  uint64_t y1 = std::min<uint64_t>(static_cast<uint64_t>(r.y) + r.height, h);
  return Span{std::min(r.x, w), std::min(r.y, h), static_cast<uint32_t>(x1), static_cast<uint32_t>(y1)};
}

GrpCellRect ReadRect(const uint8_t* p) { return GrpCellRect{ReadU32(p), ReadU32(p + 4), ReadU32(p + 8), ReadU32(p + 12)}; }

}  // namespace

// The walk relies on the kGrpListEnd mark and ignores cells and groups; the record itself is
// emptied, not freed.
void FreeCellSet(CellSet* set) {
  if (set->blocks) {
    for (uint8_t** p = set->blocks; *p != kGrpListEnd; ++p) ZorFree(*p);
    ZorFree(set->blocks);
  }
  ZorFree(set->groupRects);
  ZorFree(set->cellRects);
  *set = CellSet{};
}

CellSetResult BuildCellSet(const uint8_t* file, size_t size, const AnimLayout& layout, CellSet* out) {
  *out = CellSet{};
  const int cells = layout.frames;
  const int groups = layout.sequences;
  if (cells < 1 || groups < 1) return CellSetResult::kBadPicture;

  std::vector<CellInfo> info(cells);
  std::vector<GrpCellRect> rects(groups, GrpCellRect{0, 0, 0, 0});
  uint64_t total = 0;
  int group = 0;
  uint8_t prevKey = 0;
  for (int k = 0; k < cells; ++k) {
    uint32_t off = layout.FrameOffset(k);
    if (!InFile(off, kCellHeaderSize, size)) return CellSetResult::kBadPicture;
    GrpCellRect r = ReadRect(file + off);
    if (!PictureSidesValid(r.width, r.height)) return CellSetResult::kBadPicture;
    uint8_t key = file[off + 16];
    // A change of key opens a group, so keys 5, 5, 7, 5 give groups 0, 0, 1, 2; a key that returns
    // later starts a new one.
    if (k > 0 && key != prevKey) ++group;
    // More runs of keys than the layout has sequences would index past rects.
    if (group >= groups) return CellSetResult::kBadPicture;
    prevKey = key;
    info[k] = CellInfo{off, r, group};
    rects[group] = r;
    total += 4ull * r.width * r.height;
  }
  for (int g = 1; g < groups; ++g) total += 4ull * rects[g].width * rects[g].height;
  if (total > kMaxPictureBytes) return CellSetResult::kBadPicture;

  // Everything is allocated before anything is decoded, so a failure leaves nothing behind.
  CellSet set;
  set.cells = cells;
  set.groups = groups;
  set.blocks = static_cast<uint8_t**>(ZorTryAlloc(sizeof(uint8_t*) * (cells + groups + 1)));
  set.groupRects = static_cast<GrpCellRect*>(ZorTryAlloc(sizeof(GrpCellRect) * groups));
  set.cellRects = static_cast<GrpCellRect*>(ZorTryAlloc(sizeof(GrpCellRect) * cells));
  if (!set.blocks || !set.groupRects || !set.cellRects) {
    ZorFree(set.blocks);
    ZorFree(set.groupRects);
    ZorFree(set.cellRects);
    return CellSetResult::kNoMemory;
  }
  // With 5 cells and 3 groups there are 7 blocks: 0 to 4 are the cells, 5 and 6 the patches of
  // groups 1 and 2, and slot 7 keeps the end mark.
  const int count = cells + groups - 1;
  // Filling the slots with the mark first lets FreeCellSet stop at the first missing block when an
  // allocation fails partway.
  for (int i = 0; i <= count; ++i) set.blocks[i] = static_cast<uint8_t*>(kGrpListEnd);
  for (int i = 0; i < count; ++i) {
    const GrpCellRect& r = i < cells ? info[i].rect : rects[i - cells + 1];
    uint8_t* block = static_cast<uint8_t*>(ZorTryAlloc(4ull * r.width * r.height));
    if (!block) {
      FreeCellSet(&set);
      return CellSetResult::kNoMemory;
    }
    set.blocks[i] = block;
  }
  std::memcpy(set.groupRects, rects.data(), sizeof(GrpCellRect) * groups);
  for (int k = 0; k < cells; ++k) set.cellRects[k] = info[k].rect;

  for (int k = 0; k < cells; ++k) {
    size_t start = info[k].offset + kCellHeaderSize;
    DecodeColourRuns(file + start, size - start, TightTarget(set.blocks[k], info[k].rect.width, info[k].rect.height));
  }

  // Background patches: the first cell's pixels under each later group.
  const GrpCellRect& base = info[0].rect;
  for (int g = 1; g < groups; ++g) {
    // The part of the group's rectangle that lies outside the first cell stays transparent.
    const GrpCellRect& r = rects[g];
    Span s = Clip(r, base.width, base.height);
    if (s.empty()) continue;
    CBuffer from, patch;
    from.AttachBits(32, base.width, base.height, set.blocks[0]);
    patch.AttachBits(32, r.width, r.height, set.blocks[cells + g - 1]);
    // A span that is not empty starts at r.x, r.y, so the patch is filled from its top left
    // corner.
    PixBltCopy(&patch, &from, s.x0 - r.x, s.y0 - r.y, s.x1 - s.x0, s.y1 - s.y0, s.x0, s.y0);
  }

  // Clearing: the moving parts' rectangles become transparent in group 0's cells, so that the
  // parts drawn over them show through; group 3 stays part of the base.
  StepEntry entry0;
  if (FindStepEntry(layout.stepTable, layout.stepTableSize, 0, &entry0)) {
    for (int g = 1; g < groups; ++g) {
      if (g == 3) continue;
      for (int j = 0; j < entry0.length; ++j) {
        int c = entry0.Number(j);
        if (c >= cells) continue;
        const GrpCellRect& cell = info[c].rect;
        // The cell's x and y play no part here: the group's rectangle is taken in the cell's own
        // pixel coordinates.
        Span s = Clip(rects[g], cell.width, cell.height);
        if (s.empty()) continue;
        for (uint32_t y = s.y0; y < s.y1; ++y) {
          std::memset(set.blocks[c] + (static_cast<size_t>(y) * cell.width + s.x0) * 4, 0, (s.x1 - s.x0) * 4);
        }
      }
    }
  }
  *out = set;
  return CellSetResult::kOk;
}
