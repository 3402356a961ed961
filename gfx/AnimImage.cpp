/*
 * Decodes a picture file held in memory into an AnimImage, which ends up with either one pixel
 * buffer or separately allocated cell blocks, plus a step table for animations. The header's kind
 * picks one of three decoders. Each checks the file and allocates before it frees what the image
 * held, so a failed decode returns 0 and leaves the earlier contents in place. An image must be
 * initialised before its first decode, because decoding releases the pointers it finds there.
 */
#include "gfx/AnimImage.h"

#include <cstdlib>
#include <cstring>

#include "base/mmx_switch.h"
#include "base/heap.h"
#include "gfx/cell_anim.h"
#include "gfx/picture_format.h"
#include "gfx/pixel_decode.h"

// Overwrites the pointers without freeing them, so it suits only an image that owns nothing yet.
void AnimImageInit(AnimImage* image) {
  image->m_nKind = 0;
  image->m_Picture = CBuffer();
  image->m_ppBlocks = nullptr;
  image->m_pGroupRects = nullptr;
  image->m_pStepTable = nullptr;
  image->m_nStepTableSize = 0;
  image->m_nFrames = 0;
  image->m_nSequences = 0;
}

void AnimImageFreeFrames(AnimImage* image) {
  if (image->m_ppBlocks) {
    // The list ends at the kGrpListEnd marker, not at a null pointer, so a list without the marker
    // would be read past its end.
    for (uint8_t** p = image->m_ppBlocks; *p != kGrpListEnd; ++p) ZorFree(*p);
    ZorFree(image->m_ppBlocks);
    image->m_ppBlocks = nullptr;
  }
  ZorFree(image->m_pGroupRects);
  image->m_pGroupRects = nullptr;
}

void AnimImageRelease(AnimImage* image) {
  image->m_Picture.Release();
  AnimImageFreeFrames(image);
  ZorFree(image->m_pStepTable);
  image->m_pStepTable = nullptr;
  image->m_nStepTableSize = 0;
}

// A step with no entry in the table counts as length 1.
int AnimImageGetStepLength(const AnimImage* image, int n) {
  StepEntry e;
  if (!FindStepEntry(image->m_pStepTable, image->m_nStepTableSize, n, &e)) return 1;
  return e.length;
}

// Returns null for other kinds, for freed rectangles and for an index outside 0 .. m_nSequences -
// 1; the pointer is valid only until the frames are freed.
const GrpCellRect* AnimImageGetCell(int n, const AnimImage* image) {
  if (image->m_nKind != kPicAnimCells || !image->m_pGroupRects || n < 0 || n >= image->m_nSequences) return nullptr;
  return &image->m_pGroupRects[n];
}

namespace {

// The row count is passed separately so that a target can cover a single frame of a taller
// picture.
PixelTarget PictureTarget(const CBuffer& b, int rows) {
  return PixelTarget{b.m_pBits, b.Width(), rows, b.m_nPitch};
}

// A heap picture of w x h, or false (nothing made) when memory runs out.
bool MakePicture(CBuffer* out, int w, int h) {
  if (out->Create(1, w, h, g_pUseMMX) == 0) return true;
  out->Release();
  return false;
}

// Kinds 1 and 3: every frame into one picture, frame k at rows k x h.
int DecodeFrames(AnimImage* image, const uint8_t* file, size_t size, const PictureHeader& h) {
  AnimLayout anim;
  if (!ReadAnimLayout(file, size, &anim)) return 0;
  // Computed in 64 bits at four bytes a pixel: 640 x 480 gives 1,228,800 bytes a frame, and ten
  // frames 12,288,000.
  const uint64_t frameBytes = 4ull * h.width * h.height;
  if (frameBytes * anim.frames > kMaxPictureBytes) return 0;
  for (int k = 0; k < anim.frames; ++k) {
    if (anim.FrameOffset(k) > size) return 0;
  }
  // The raw first frame has unpadded rows of three bytes a pixel, and ExpandRgbRows is given no
  // file size, so the full extent is checked here.
  if (h.kind == kPicAnimRawFirst && !InFile(anim.FrameOffset(0), 3ull * h.width * h.height, size)) return 0;

  CBuffer picture;
  if (!MakePicture(&picture, h.width, anim.frames * h.height)) return 0;
  uint16_t* steps = CopyStepTable(anim);
  if (!steps) {
    picture.Release();
    return 0;
  }
  image->m_Picture.Release();
  image->m_Picture = picture;
  AnimImageFreeFrames(image);
  ZorFree(image->m_pStepTable);
  image->m_pStepTable = steps;
  image->m_nStepTableSize = anim.stepTableSize;
  image->m_nKind = h.kind;
  image->m_nFrames = anim.frames;
  image->m_nSequences = anim.sequences;

  for (int k = 0; k < anim.frames; ++k) {
    const uint32_t off = anim.FrameOffset(k);
    PixelTarget frame = PictureTarget(image->m_Picture, h.height);
    // With a height of 4 and a pitch of 16, frame 2 starts 2 x 4 x 16 = 128 past the first.
    frame.bits += static_cast<ptrdiff_t>(k) * h.height * frame.pitch;
    if (k == 0 && h.kind == kPicAnimRawFirst) {
      ExpandRgbRows(file + off, 3 * static_cast<ptrdiff_t>(h.width), false, frame);
    } else {
      DecodeColourRuns(file + off, size - off, frame);
    }
  }
  return 1;
}

// Kind 2: the cells in blocks of their own; the picture stays empty.
int DecodeCells(AnimImage* image, const uint8_t* file, size_t size, const PictureHeader& h) {
  AnimLayout anim;
  if (!ReadAnimLayout(file, size, &anim)) return 0;
  CellSet cells;
  if (BuildCellSet(file, size, anim, &cells) != CellSetResult::kOk) return 0;
  uint16_t* steps = CopyStepTable(anim);
  if (!steps) {
    FreeCellSet(&cells);
    return 0;
  }
  image->m_Picture.Release();
  AnimImageFreeFrames(image);
  // The image takes over the blocks and group rectangles; the cell rectangles are not kept and are
  // freed here.
  image->m_ppBlocks = cells.blocks;
  image->m_pGroupRects = cells.groupRects;
  ZorFree(cells.cellRects);
  ZorFree(image->m_pStepTable);
  image->m_pStepTable = steps;
  image->m_nStepTableSize = anim.stepTableSize;
  image->m_nKind = h.kind;
  image->m_nFrames = anim.frames;
  image->m_nSequences = anim.sequences;
  return 1;
}

// Still pictures (8, 24, -8, 32) and unknown kinds into the one picture.
int DecodeStill(AnimImage* image, const uint8_t* file, size_t size, const PictureHeader& h) {
  const uint64_t pixels = static_cast<uint64_t>(h.width) * h.height;
  // Rows of 24-bit files are padded to a multiple of four bytes: a width of 5 needs 15 bytes and
  // takes 16.
  const ptrdiff_t pitch24 = (3 * static_cast<ptrdiff_t>(h.width) + 3) & ~ptrdiff_t{3};
  switch (h.kind) {
    case kPicPal8:
      if (!InFile(h.pixelOffset, pixels, size)) return 0;
      break;
    case kPicRgb24:
      // The last row may lack its padding: 5 x 2 pixels need 16 + 15 = 31 bytes.
      if (!InFile(h.pixelOffset, static_cast<uint64_t>(pitch24) * (h.height - 1) + 3ull * h.width, size)) return 0;
      break;
    case kPicIndexRuns:
    case kPicColourRuns:
      // Only the start is checked for runs, because their decoders are given the number of bytes
      // left.
      if (h.pixelOffset > size) return 0;
      break;
    default:
      break;
  }
  if (4 * pixels > kMaxPictureBytes) return 0;

  // A picture of the same size keeps its buffer, so its old pixels are still there when decoding
  // starts.
  const bool reuse = image->m_Picture.m_pBits && image->m_Picture.Width() == h.width &&
                     image->m_Picture.Height() == h.height;
  if (!reuse) {
    CBuffer picture;
    if (!MakePicture(&picture, h.width, h.height)) return 0;
    image->m_Picture.Release();
    image->m_Picture = picture;
  }
  // A still picture has one frame and one sequence, and keeps no animation data of an earlier one.
  AnimImageFreeFrames(image);
  ZorFree(image->m_pStepTable);
  image->m_pStepTable = nullptr;
  image->m_nStepTableSize = 0;
  image->m_nFrames = 1;
  image->m_nSequences = 1;
  // The palette is expanded into the pixels and not stored, so the image is recorded as 24-bit.
  image->m_nKind = h.kind == kPicPal8 ? kPicRgb24 : h.kind;

  const PixelTarget target = PictureTarget(image->m_Picture, h.height);
  const uint8_t* data = file + h.pixelOffset;
  // Unknown kinds reach this line with an unchecked offset; the test keeps the subtraction from
  // wrapping round.
  const size_t dataSize = h.pixelOffset <= size ? size - h.pixelOffset : 0;
  uint8_t palette[kPicPaletteSize];
  switch (h.kind) {
    case kPicPal8:
      CopyFilePalette(file, size, palette);
      ExpandPal8Rows(data, h.width, h.bottomUp(), palette, target);
      break;
    case kPicRgb24:
      ExpandRgbRows(data, pitch24, h.bottomUp(), target);
      break;
    case kPicIndexRuns: {
      CopyFilePalette(file, size, palette);
      size_t done = DecodeIndexRunsToPixels(data, dataSize, palette, target);
      // Runs can end before the picture is full; in a reused buffer the rest would still show the
      // previous picture.
      if (reuse) ClearPixelsFrom(target, done);
      break;
    }
    case kPicColourRuns: {
      size_t done = DecodeColourRuns(data, dataSize, target);
      if (reuse) ClearPixelsFrom(target, done);
      break;
    }
    default:
      break;
  }
  return 1;
}

int Decode(AnimImage* image, const uint8_t* file, size_t size) {
  PictureHeader h;
  if (!ReadPictureHeader(file, size, &h) || !PictureSidesValid(h.width, h.height)) return 0;
  switch (h.kind) {
    case kPicAnimRawFirst:
    case kPicAnimRuns:
      return DecodeFrames(image, file, size, h);
    case kPicAnimCells:
      return DecodeCells(image, file, size, h);
    default:
      return DecodeStill(image, file, size, h);
  }
}

}  // namespace

// Takes ownership of the file buffer and frees it on success and failure alike, so it must come
// from malloc and the caller must not touch it afterwards.
int AnimImageDecode(AnimImage* image, uint8_t* file, size_t size) {
  int result = Decode(image, file, size);
  std::free(file);
  return result;
}
