// The animated sprite kinds: 1 and 3 step through frames stacked in one block; 2 draws a base cell
// and groups of parts (blinking eyes, mouths that follow the voice, other moving parts).
#include <algorithm>

#include "app/app_base.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_tint.h"
#include "gfx/picture_format.h"
#include "gfx/zor_rand.h"
#include "scene/scene_links.h"
#include "scene/scene_tables.h"
#include "scene/sprite_draw_internal.h"

using scene_draw::BlendByMode;
using scene_draw::PictureView;

namespace {

bool StepEntryOf(const GrpImage* s, int n, StepEntry* e) {
  return s->m_pStepTable && FindStepEntry(s->m_pStepTable, s->m_nStepTableSize, n, e);
}

// The frame number at a step of an entry, clamped to the frames that exist.
int FrameAt(const StepEntry& e, int step, int frames) {
  if (e.length == 0 || frames <= 0) return 0;
  int f = e.Number(std::clamp(step, 0, e.length - 1));
  return f < frames ? f : frames - 1;
}

uint16_t NextStep(int step, int length) { return static_cast<uint16_t>(step + 1 >= length ? 0 : step + 1); }

}  // namespace

int GetAnimStepLength(const GrpImage* image, int n) {
  StepEntry e;
  return image && StepEntryOf(image, n, &e) ? e.length : 0;
}

void DrawAnimFrames(GrpImage* s, int x, int y, CBuffer* dst, int alpha) {
  const int w = s->m_nWidth, h = s->m_nHeight;
  if (w <= 0 || h <= 0 || s->m_nFrames == 0 || !s->m_pPixels) return;
  StepEntry e;
  const bool has = StepEntryOf(s, s->m_nCurSeq, &e);
  const int frame = has ? FrameAt(e, s->m_nCurStep, s->m_nFrames) : 0;
  const size_t frameBytes = static_cast<size_t>(w) * h * 4;
  CBuffer src = PictureView(s->m_pPixels + frame * frameBytes, w, h);
  const int mode = s->m_nBlend;
  if (mode == 2 || mode == 3) {
    PixBltSilhouetteRgb(dst, &src, x, y, w, h, 0, 0, mode == 2 ? 0x000000 : 0xFFFFFF);
  } else if (s->m_nKind == 1) {
    CBuffer base = PictureView(s->m_pPixels, w, h);
    if (mode == 1) PixBltOverAdd(dst, &src, x, y, w, h, 0, 0, &base);
    else if (mode == 4) PixBltOverSub(dst, &src, x, y, w, h, 0, 0, &base);
    else {
      // The base is read where the source is: a clipped left or top edge moves both.
      const int bx = x < 0 ? -x : 0, by = y < 0 ? -y : 0;
      PixBltOver(dst, &src, x, y, w, h, 0, 0, &base, bx, by);
    }
  } else if (mode == 1) {
    PixBltAdd(dst, &src, x, y, w, h, 0, 0);
  } else if (mode == 4) {
    PixBltSub(dst, &src, x, y, w, h, 0, 0);
  } else {
    PixBltAlphaOpacity(dst, &src, x, y, w, h, 0, 0, alpha);
  }
  s->m_nCurStep = has ? NextStep(s->m_nCurStep, e.length) : 0;
}

namespace {

int CellCount(const GrpImage* s) {
  if (!s->m_ppBlocks) return 0;
  int n = 0;
  while (n < s->m_nFrames && s->m_ppBlocks[n] != kGrpListEnd) ++n;
  return n;
}

int GroupCount(const GrpImage* s) {
  if (!s->m_ppGroups) return 0;
  int n = 0;
  while (n < s->m_nSequences && s->m_ppGroups[n] != kGrpListEnd) ++n;
  return n;
}

// A block w x h (tight rows) drawn by the sprite's blend mode.
void DrawBlock(const GrpImage* s, const uint8_t* block, int bw, int bh, int x, int y, CBuffer* dst, int alpha) {
  if (!block || bw <= 0 || bh <= 0) return;
  CBuffer src = PictureView(block, bw, bh);
  BlendByMode(dst, &src, x, y, bw, bh, 0, 0, s->m_nBlend, alpha);
}

// The background patch of group g, if the block list holds it.
const uint8_t* PatchOf(const GrpImage* s, int cells, int g) {
  const int k = cells + g - 1;
  for (int i = 0; i <= k; ++i) {
    if (s->m_ppBlocks[i] == kGrpListEnd) return nullptr;
  }
  return s->m_ppBlocks[k];
}

}  // namespace

void DrawAnimCells(GrpImage* s, int x, int y, CBuffer* dst, int alpha) {
  const int cells = CellCount(s), groups = GroupCount(s);
  if (cells == 0 || groups == 0 || !s->m_pCellRects) return;
  const uint32_t now = ZorClock();

  // The base: group 0's frame (frame 0 without repetition), at the size of group 0's header.
  GrpGroup* g0 = s->m_ppGroups[0];
  StepEntry e0;
  const bool has0 = StepEntryOf(s, 0, &e0);
  const int baseFrame = g0->bRepeat && has0 ? FrameAt(e0, g0->nCurStep, cells) : 0;
  {
    const GrpCellRect& r = s->m_pCellRects[baseFrame];
    const int bw = static_cast<int>(std::min(r.width, g0->cell.width));
    const int bh = static_cast<int>(std::min(r.height, g0->cell.height));
    if (bw == static_cast<int>(r.width)) {
      DrawBlock(s, s->m_ppBlocks[baseFrame], bw, bh, x, y, dst, alpha);
    } else {
      CBuffer src = PictureView(s->m_ppBlocks[baseFrame], static_cast<int>(r.width), static_cast<int>(r.height));
      BlendByMode(dst, &src, x, y, bw, bh, 0, 0, s->m_nBlend, alpha);
    }
  }
  g0->nCurStep = has0 ? NextStep(g0->nCurStep, e0.length) : 0;

  bool mouthsRest = false;
  for (int g = 1; g < groups; ++g) {
    GrpGroup* grp = s->m_ppGroups[g];
    StepEntry e;
    const bool has = StepEntryOf(s, g, &e);
    int frame = 0;
    if (has && e.type == 2) {
      const int lip = mouthsRest ? 2 : g_SceneLinks.MouthLipSync(s, g, now);
      if (lip == 2) mouthsRest = true;
      else if (lip == 1) frame = FrameAt(e, grp->nCurStep, cells);
      else if (grp->bRepeat) frame = FrameAt(e, grp->nCurStep, cells);
    } else if (has && grp->bRepeat) {
      frame = FrameAt(e, grp->nCurStep, cells);
    }
    const int px = x + static_cast<int>(grp->cell.x), py = y + static_cast<int>(grp->cell.y);
    if (frame == 0) {
      DrawBlock(s, PatchOf(s, cells, g), static_cast<int>(grp->cell.width), static_cast<int>(grp->cell.height), px,
                py, dst, alpha);
    } else {
      const GrpCellRect& r = s->m_pCellRects[frame];
      DrawBlock(s, s->m_ppBlocks[frame], static_cast<int>(r.width), static_cast<int>(r.height), px, py, dst, alpha);
    }
    if (!has) {
      grp->nCurStep = 0;
    } else if (e.type == 1) {
      // A blink pauses at its rest frame for a random number of draws.
      if (grp->nWait > 0) {
        if (--grp->nWait == 0) grp->nCurStep = NextStep(grp->nCurStep, e.length);
      } else if (frame == 0) {
        ZorSrand(now % 0x7FFF);
        grp->nWait = static_cast<uint32_t>(ZorRand() % 127 + 1);
      } else {
        grp->nCurStep = NextStep(grp->nCurStep, e.length);
      }
    } else {
      grp->nCurStep = NextStep(grp->nCurStep, e.length);
    }
  }
}
