#include "gfx/GrpImageDecode.h"

#include <cstring>

#include "base/heap.h"
#include "gfx/CBuffer.h"
#include "gfx/cell_anim.h"
#include "gfx/picture_format.h"
#include "gfx/pix_scale.h"
#include "gfx/pixel_decode.h"
#include "platform/cp932.h"

namespace {

constexpr int kMaskWidth = 1280;
constexpr int kMaskHeight = 720;

bool IsAnimated(int kind) { return kind == kPicAnimRawFirst || kind == kPicAnimCells || kind == kPicAnimRuns; }
bool IsPaletted(int kind) { return kind == kPicPal8 || kind == kPicIndexRuns; }

// What a load will put into the record, worked out and allocated before the record is touched.
struct Plan {
  PictureHeader hdr;
  AnimLayout anim;
  int kind = 0;  // the kind stored (8 becomes 24 with the true-colour flag)
  int width = 0, height = 0;
  bool stretch = false;  // mode 6, 8-bit file of another size than the record
  bool reuse = false;    // the record's pixel block (and alpha plane) is kept
  // Kind 8 without the true-colour flag replaces the record's palette. So does kind -8 always:
  // with the flag its indices would otherwise be drawn through whatever palette the record held.
  bool copiesPalette = false;
  uint64_t pixelBytes = 0;
  uint8_t palette[kPicPaletteSize] = {};  // the file's palette, zero beyond the end of a short file

  uint8_t* newPalette = nullptr;
  uint8_t* newPixels = nullptr;
  uint8_t* newAlpha = nullptr;
  uint16_t* newSteps = nullptr;
  GrpGroup** newGroups = nullptr;
  CellSet cells;

  void FreeNew() {
    ZorFree(newPalette);
    ZorFree(newPixels);
    ZorFree(newAlpha);
    ZorFree(newSteps);
    if (newGroups) {
      for (GrpGroup** p = newGroups; *p != kGrpListEnd; ++p) ZorFree(*p);
      ZorFree(newGroups);
    }
    FreeCellSet(&cells);
  }
};

// Checks the file's structure for the plan's kind; sizes computed in 64 bits.
bool CheckLayout(const uint8_t* file, size_t size, Plan* plan) {
  const PictureHeader& h = plan->hdr;
  const uint64_t pixels = static_cast<uint64_t>(h.width) * static_cast<uint64_t>(h.height);
  switch (h.kind) {
    case kPicPal8:
      return InFile(h.pixelOffset, pixels, size);
    case kPicRgb24:
      return InFile(h.pixelOffset, 3 * pixels, size);
    case kPicIndexRuns:
    case kPicColourRuns:
      return h.pixelOffset <= size;
    case kPicAnimRawFirst:
    case kPicAnimRuns: {
      if (!ReadAnimLayout(file, size, &plan->anim)) return false;
      for (int k = 0; k < plan->anim.frames; ++k) {
        if (plan->anim.FrameOffset(k) > size) return false;
      }
      if (h.kind == kPicAnimRawFirst && !InFile(plan->anim.FrameOffset(0), 3 * pixels, size)) return false;
      return true;
    }
    case kPicAnimCells:
      return ReadAnimLayout(file, size, &plan->anim);
    default:
      return true;  // not a picture: stored with a block of the file's size, nothing decoded
  }
}

// Allocates every new block the load needs (and for kind 2 builds its cells, pixels included).
GrpDecodeResult PrepareBlocks(const GrpImage* image, const uint8_t* file, size_t size, Plan* plan) {
  const int kind = plan->kind;
  if (plan->copiesPalette && !image->m_pPalette) {
    if (!(plan->newPalette = static_cast<uint8_t*>(ZorTryAlloc(kPicPaletteSize)))) return GrpDecodeResult::kNoMemory;
  }
  if (!plan->reuse) {
    if (!(plan->newPixels = static_cast<uint8_t*>(ZorTryAlloc(plan->pixelBytes)))) return GrpDecodeResult::kNoMemory;
  }
  if (IsPaletted(kind) && (!plan->reuse || !image->m_pAlpha)) {
    uint64_t planeBytes = static_cast<uint64_t>(plan->width) * plan->height;
    if (!(plan->newAlpha = static_cast<uint8_t*>(ZorTryAlloc(planeBytes)))) return GrpDecodeResult::kNoMemory;
  }
  if (IsAnimated(kind)) {
    if (!(plan->newSteps = CopyStepTable(plan->anim))) return GrpDecodeResult::kNoMemory;
  }
  if (kind == kPicAnimCells) {
    CellSetResult r = BuildCellSet(file, size, plan->anim, &plan->cells);
    if (r == CellSetResult::kBadPicture) return GrpDecodeResult::kBadPicture;
    if (r == CellSetResult::kNoMemory) return GrpDecodeResult::kNoMemory;
    const int groups = plan->cells.groups;
    plan->newGroups = static_cast<GrpGroup**>(ZorTryAlloc(sizeof(GrpGroup*) * (groups + 1)));
    if (!plan->newGroups) return GrpDecodeResult::kNoMemory;
    for (int g = 0; g <= groups; ++g) plan->newGroups[g] = static_cast<GrpGroup*>(kGrpListEnd);
    for (int g = 0; g < groups; ++g) {
      auto* rec = static_cast<GrpGroup*>(ZorTryAlloc(sizeof(GrpGroup)));
      if (!rec) return GrpDecodeResult::kNoMemory;
      plan->newGroups[g] = rec;
      rec->cell = plan->cells.groupRects[g];
      StepEntry e;
      if (FindStepEntry(plan->anim.stepTable, plan->anim.stepTableSize, g, &e)) {
        rec->nSteps = e.length;
        rec->bRepeat = e.type == 2 ? 0 : 1;
      } else {
        rec->nSteps = 0;
        rec->bRepeat = 1;
      }
    }
  }
  return GrpDecodeResult::kOk;
}

// Mode 6: an 8-bit mask of another size, stored bottom row first, stretched onto 1280x720.
void StretchMask(const uint8_t* rows, int srcW, int srcH, uint8_t* plane) {
  CBuffer src, dst;
  src.AttachBits(8, srcW, srcH, const_cast<uint8_t*>(rows));
  src.m_nPitch = srcW;  // the file's index rows are not padded
  dst.AttachBits(8, kMaskWidth, kMaskHeight, plane);
  PixStretch8(&dst, &src, srcW, srcH);
}

void DecodePixels(const uint8_t* file, size_t size, int mode, const Plan& plan, uint8_t* pixels, uint8_t* alpha) {
  const PictureHeader& h = plan.hdr;
  const uint8_t* data = file + h.pixelOffset;
  const size_t dataSize = h.pixelOffset <= size ? size - h.pixelOffset : 0;
  const size_t count = static_cast<size_t>(plan.width) * plan.height;
  const PixelTarget target = TightTarget(pixels, plan.width, plan.height);
  switch (plan.kind) {
    case kPicPal8:
      if (mode == 6 && (plan.stretch || !h.bottomUp())) {
        // A mask is cleared to index 0 first; a top-down mask gets no pixels.
        std::memset(pixels, 0, count);
        if (h.bottomUp()) StretchMask(data, h.width, h.height, pixels);
      } else {
        CopyIndexRows(data, h.width, h.bottomUp(), h.width, h.height, pixels);
      }
      break;
    case kPicRgb24:
      if (h.kind == kPicPal8) {
        ExpandPal8Rows(data, h.width, h.bottomUp(), plan.palette, target);
      } else {
        ExpandRgbRows(data, 3 * static_cast<ptrdiff_t>(h.width), h.bottomUp(), target);
      }
      break;
    case kPicIndexRuns: {
      size_t done = DecodeIndexRunsToPlanes(data, dataSize, pixels, alpha, count);
      if (plan.reuse) {
        std::memset(pixels + done, 0, count - done);
        std::memset(alpha + done, 0, count - done);
      }
      break;
    }
    case kPicColourRuns: {
      size_t done = DecodeColourRuns(data, dataSize, target);
      if (plan.reuse) ClearPixelsFrom(target, done);
      break;
    }
    case kPicAnimRawFirst:
    case kPicAnimRuns:
      for (int k = 0; k < plan.anim.frames; ++k) {
        const uint32_t off = plan.anim.FrameOffset(k);
        const PixelTarget frame = TightTarget(pixels + k * count * 4, plan.width, plan.height);
        if (k == 0 && plan.kind == kPicAnimRawFirst) {
          ExpandRgbRows(file + off, 3 * static_cast<ptrdiff_t>(plan.width), false, frame);
        } else {
          DecodeColourRuns(file + off, size - off, frame);
        }
      }
      break;
    default:
      break;
  }
}

}  // namespace

GrpDecodeResult GrpImageDecode(GrpImage* image, const uint8_t* file, size_t size, const char* name, int mode,
                               int trueColour) {
  Plan plan;
  if (!ReadPictureHeader(file, size, &plan.hdr)) return GrpDecodeResult::kBadPicture;
  const PictureHeader& h = plan.hdr;
  if (!PictureSidesValid(h.width, h.height)) return GrpDecodeResult::kBadPicture;
  if (!CheckLayout(file, size, &plan)) return GrpDecodeResult::kBadPicture;

  plan.kind = (h.kind == kPicPal8 && trueColour) ? kPicRgb24 : h.kind;
  plan.width = h.width;
  plan.height = h.height;
  if (mode == 6) {
    plan.width = kMaskWidth;
    plan.height = kMaskHeight;
    plan.stretch = h.width != kMaskWidth || h.height != kMaskHeight;
    // Only index planes are stretched; any other kind must already be the mask's size.
    if (plan.stretch && plan.kind != kPicPal8) return GrpDecodeResult::kBadPicture;
  }

  const uint64_t pixels = static_cast<uint64_t>(plan.width) * plan.height;
  switch (plan.kind) {
    case kPicPal8:
    case kPicIndexRuns: plan.pixelBytes = pixels; break;
    case kPicRgb24:
    case kPicColourRuns:
    case kPicAnimCells: plan.pixelBytes = 4 * pixels; break;
    case kPicAnimRawFirst:
    case kPicAnimRuns: plan.pixelBytes = 4 * pixels * plan.anim.frames; break;
    default: plan.pixelBytes = size; break;
  }
  if (plan.pixelBytes > kMaxPictureBytes) return GrpDecodeResult::kBadPicture;

  plan.copiesPalette = h.kind == kPicIndexRuns || (h.kind == kPicPal8 && !trueColour);
  if (IsPaletted(h.kind)) CopyFilePalette(file, size, plan.palette);
  const bool knownKind = IsPaletted(plan.kind) || plan.kind == kPicRgb24 || plan.kind == kPicColourRuns;
  plan.reuse = knownKind && image->m_pPixels && plan.kind == image->m_nKind && plan.width == image->m_nWidth &&
               plan.height == image->m_nHeight;

  GrpDecodeResult r = PrepareBlocks(image, file, size, &plan);
  if (r != GrpDecodeResult::kOk) {
    plan.FreeNew();
    return r;
  }

  // From here nothing can fail: decode, then hand the blocks to the record.
  uint8_t* pixelBlock = plan.reuse ? image->m_pPixels : plan.newPixels;
  uint8_t* alphaBlock = IsPaletted(plan.kind) ? (plan.newAlpha ? plan.newAlpha : image->m_pAlpha) : nullptr;
  DecodePixels(file, size, mode, plan, pixelBlock, alphaBlock);

  if (plan.newPalette) image->m_pPalette = plan.newPalette;
  if (plan.copiesPalette) {
    std::memcpy(image->m_pPalette, plan.palette, kPicPaletteSize);
  }
  if (!plan.reuse) {
    ZorFree(image->m_pPixels);
    image->m_pPixels = plan.newPixels;
  }
  if (alphaBlock != image->m_pAlpha) {
    ZorFree(image->m_pAlpha);
    image->m_pAlpha = alphaBlock;
  }
  // The animation blocks always follow the picture now held, so none outlives its kind.
  ZorFree(image->m_pStepTable);
  image->m_pStepTable = plan.newSteps;
  image->m_nStepTableSize = plan.newSteps ? plan.anim.stepTableSize : 0;
  GrpImageFreeFrames(image);
  GrpImageFreeBlocks(image);
  image->m_nFrames = 0;
  image->m_nSequences = 0;
  if (IsAnimated(plan.kind)) {
    image->m_nFrames = plan.anim.frames;
    image->m_nSequences = plan.anim.sequences;
  }
  if (plan.kind == kPicAnimCells) {
    image->m_ppGroups = plan.newGroups;
    image->m_ppBlocks = plan.cells.blocks;
    image->m_pCellRects = plan.cells.cellRects;
    ZorFree(plan.cells.groupRects);
  }
  image->m_nCurSeq = 0;
  image->m_nCurStep = 0;

  image->m_nKind = static_cast<int8_t>(plan.kind);
  image->m_nWidth = static_cast<int16_t>(plan.width);
  image->m_nHeight = static_cast<int16_t>(plan.height);
  image->m_nCellsM1 = 0;
  image->m_nCurCell = 0;
  plat::CopyCut(image->m_szName, sizeof image->m_szName, name ? name : "");
  return GrpDecodeResult::kOk;
}
