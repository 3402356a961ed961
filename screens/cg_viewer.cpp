// The picture gallery's viewer: the group's unlocked pictures full screen, each cross-faded in
// over the black screen, scrolled to its far edge when larger than the screen, an animation kept
// playing over its first frame.
#include <algorithm>
#include <cstdio>

#include "app/CKeyManager.h"
#include "app/display_mode.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/GrpFile.h"
#include "gfx/picture_format.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "screens/CCGMode.h"
#include "screens/screen_fades.h"

namespace {

// The four ranges give 49 + 18 + 16 + 4 = 87 rows, exactly the array's size. There is no bounds
// check, so widening a range means raising the 87 here and at the table as well.
std::array<CGScrollRow, 87> MakeScrollTable() {
  std::array<CGScrollRow, 87> t{};
  size_t n = 0;
  for (auto [from, to] : {std::pair{101, 149}, {201, 218}, {301, 316}, {401, 404}})
    for (int id = from; id <= to; ++id) t[n++] = {id, 1};
  return t;
}

}  // namespace

const std::array<CGScrollRow, 87> g_CGScrollTable = MakeScrollTable();

int CCGMode::ViewWidth() const { return m_ViewImage.m_Picture.Width(); }

// Frames of an animation are stacked vertically in one picture, so a picture 2160 high with 3
// frames counts as 720 high.
int CCGMode::ViewFrameHeight(bool animated) const {
  int h = m_ViewImage.m_Picture.Height();
  // Still run-packed pictures have no frame count: one frame.
  if (animated && m_ViewImage.m_nFrames > 1) h /= m_ViewImage.m_nFrames;
  return h;
}

// Builds the whole 1280 x 720 view in m_AlbumSurface, which serves as scratch space here. An 800 x
// 600 picture is centred at (240, 60). Callers may pass a position past the edge or below 0, since
// it is clamped to the picture.
void CCGMode::ViewWindow(int x, int y, bool animated, int frame) {
  const CBuffer* pic = &m_ViewImage.m_Picture;
  int W = ViewWidth(), H = ViewFrameHeight(animated);
  if (!pic->m_pBits || W <= 0 || H <= 0) {
    PixFillRect(&m_AlbumSurface, 0, 0, 1280, 720, 0);
    return;
  }
  int w = std::min(W, 1280), h = std::min(H, 720);
  int ox = 0, oy = 0;
  if (w < 1280 || h < 720) {
    // A picture smaller than the screen stands in the middle of a black one.
    PixFillRect(&m_AlbumSurface, 0, 0, 1280, 720, 0);
    ox = (1280 - w) / 2;
    oy = (720 - h) / 2;
  }
  x = std::clamp(x, 0, W - w);
  y = std::clamp(y, 0, H - h);
  if (animated && frame > 0)
    PixBltOver(&m_AlbumSurface, pic, ox, oy, w, h, x, frame * H + y, pic, x, y);
  else
    PixBltCopy(&m_AlbumSurface, pic, ox, oy, w, h, x, y);
}

void CCGMode::DrawAnimFrame(int x, int y) {
  int frame = 0;
  StepEntry e;
  // These defaults hold when the sequence is not found: frame 0 is shown and the step stays at 0.
  int length = 1;
  if (FindStepEntry(m_ViewImage.m_pStepTable, m_ViewImage.m_nStepTableSize, m_nAnimSequence, &e)) {
    length = std::max<int>(1, e.length);
    if (m_nAnimStep < e.length) frame = e.Number(m_nAnimStep);
  }
  // A frame number past the picture's frames shows the first frame.
  if (frame >= std::max<int>(1, m_ViewImage.m_nFrames)) frame = 0;
  m_nAnimFrame = static_cast<uint32_t>(frame);
  ViewWindow(x, y, true, frame);
  PixBltCopy(&m_ScreenView, &m_AlbumSurface, 0, 0, 1280, 720, 0, 0);
  // A sequence of length 3 runs through steps 0, 1, 2 and then 0 again.
  if (++m_nAnimStep > length - 1) m_nAnimStep = 0;
}

// Loads the next unlocked picture of the group, starting at m_nViewIndex. Locked records are
// skipped and m_nViewIndex moves with them, so the caller's next increment continues from the
// picture shown. A 0 has two meanings: the group is exhausted, or the picture could not be read,
// and only the second also ends the screen with -1.
int CCGMode::LoadViewPicture() {
  const auto& recs = m_List.records;
  const int n = static_cast<int>(recs.size());
  if (m_nViewFirst >= n) return 0;
  const uint32_t group = recs[m_nViewFirst].nGroup;
  int r = m_nViewFirst + m_nViewIndex;
  while (r < n && recs[r].nGroup == group && !recs[r].nFlag) {
    ++m_nViewIndex;
    ++r;
  }
  if (r >= n || recs[r].nGroup != group) return 0;
  char name[48];
  size_t size = 0;
  std::snprintf(name, sizeof name, "%s.bmp", recs[r].szName);
  uint8_t* file = ReadGrpFileCmp(name, &size);
  if (!file) {
    std::snprintf(name, sizeof name, "%s.abm", recs[r].szName);
    file = ReadGrpFileCmp(name, &size);
  }
  if (!file || !AnimImageDecode(&m_ViewImage, file, size) || !m_ViewImage.m_Picture.m_pBits) {
    m_nResult = -1;
    m_bLoop = 0;
    return 0;
  }
  m_nAnimFrame = 0;
  m_nAnimSequence = 0;
  m_nAnimStep = 0;
  return 1;
}

// With src null the loaded picture's start window is blended in, otherwise the given 1280 x 720
// picture. The start is the edge opposite to where the scroll ends: in mode 1 a picture 1440 high
// begins at y = 720.
void CCGMode::BlendToPicture(const CBuffer* src, bool animated) {
  if (!src) {
    int W = ViewWidth(), H = ViewFrameHeight(animated);
    int x = m_nScrollMode == 3 ? W - 1280 : 0;
    int y = m_nScrollMode == 1 ? H - 720 : 0;
    ViewWindow(x, y, false, 0);  // the start window of the first frame
    src = &m_AlbumSurface;
  }
  if (!g_bSkipEffects) {
    for (int a = 32; a <= 224; a += 32) {
      plat::DWORD start = ZorClock();
      // The screen is both an input and the output, so each of the seven steps builds on the
      // result of the one before.
      PixBlendLut8(src->m_pBits, m_ScreenView.m_pBits, m_ScreenView.m_pBits, 5120, 720, src->m_nPitch - 5120,
                   m_ScreenView.m_nPitch - 5120, m_ScreenView.m_nPitch - 5120, BlendSlice(m_pFadeTable, a));
      PaintAll();
      if (!WaitSince(start, m_nStepDelay)) return;
      KeyPressed(KM_DECIDE);  // asked, and the answer not used
      if (KeyPressed(KM_CTRL)) break;
    }
  }
  // The last blend step is 224, so this copy sets the exact picture; it also completes a fade that
  // was cut short by Ctrl or skipped.
  PixBltCopy(&m_ScreenView, src, 0, 0, 1280, 720, 0, 0);
  PaintAll();
}

// Moves the window 4 pixels per step along one axis. A picture 1080 high has maxY = 360 and takes
// 90 steps. Clamping makes the position land exactly on the edge even when the distance is no
// multiple of 4, which the equality tests in atEnd rely on.
void CCGMode::ScrollPicture(bool animated) {
  int W = ViewWidth(), H = ViewFrameHeight(animated);
  int maxX = std::max(0, W - 1280), maxY = std::max(0, H - 720);
  int x = 0, y = 0, dx = 0, dy = 0;
  switch (m_nScrollMode) {
    case 1: y = maxY, dy = -4; break;
    case 2: dx = 4; break;
    case 3: x = maxX, dx = -4; break;
    default: dy = 4; break;
  }
  auto draw = [&] {
    if (animated) {
      DrawAnimFrame(x, y);
    } else {
      ViewWindow(x, y, false, 0);
      PixBltCopy(&m_ScreenView, &m_AlbumSurface, 0, 0, 1280, 720, 0, 0);
    }
    PaintAll();
  };
  auto atEnd = [&] {
    switch (m_nScrollMode) {
      case 1: return y == 0;
      case 2: return x == maxX;
      case 3: return x == 0;
      default: return y == maxY;
    }
  };
  if (!g_bSkipEffects) {
    if (!PumpFrame()) return;
    for (;;) {
      plat::DWORD start = ZorClock();
      x = std::clamp(x + dx, 0, maxX);
      y = std::clamp(y + dy, 0, maxY);
      draw();
      if (!WaitSince(start, m_nStepDelay)) return;
      if (atEnd()) break;
      KeyPressed(KM_DECIDE);
      if (KeyPressed(KM_CTRL)) break;
      if (!PumpFrame()) return;
    }
  }
  // Ctrl and skipped effects jump straight to the far edge, the place ViewerAnimTick goes on
  // drawing.
  switch (m_nScrollMode) {
    case 1: y = 0; break;
    case 2: x = maxX; break;
    case 3: x = 0; break;
    default: y = maxY; break;
  }
  draw();
}

void CCGMode::ViewerAnimTick() {
  plat::DWORD now = ZorClock();
  if (now - m_dwAnimLast < m_nStepDelay) return;
  m_dwAnimLast = now;
  bool animated = ViewAnimated();
  int W = ViewWidth(), H = ViewFrameHeight(animated);
  // Modes 2 and 0 come to rest at the right and bottom edges, modes 1 and 3 at 0, so these
  // positions must match the end of ScrollPicture or the picture would jump.
  int x = m_nScrollMode == 2 ? std::max(0, W - 1280) : 0;
  int y = m_nScrollMode == 0 ? std::max(0, H - 720) : 0;
  if (animated) {
    DrawAnimFrame(x, y);
  } else {
    ViewWindow(x, y, false, 0);
    PixBltCopy(&m_ScreenView, &m_AlbumSurface, 0, 0, 1280, 720, 0, 0);
  }
  PaintAll();
}

// m_nHover must be a thumbnail slot, since the record is found from page and slot. Loading comes
// before the fade, so a failure leaves the grid on the screen.
void CCGMode::ViewerStart() {
  m_nViewExit = 0;
  m_nViewIndex = 0;
  m_nViewFirst = GroupFirstRecord(m_nPage * kGallerySlots + m_nHover - kGalleryFirstSlot);
  if (!LoadViewPicture()) {
    m_nViewExit = 2;
    return;
  }
  FadeToBlack();
  uint32_t id = m_List.records[m_nViewFirst].nGroup;
  // A group without a row keeps the current mode, which OpenViewer puts back to 0 after each
  // viewing.
  for (const CGScrollRow& row : g_CGScrollTable)
    if (static_cast<uint32_t>(row.nGroup) == id) m_nScrollMode = row.nMode;
  BlendToPicture(nullptr, ViewAnimated());
  ScrollPicture(ViewAnimated());
  PumpFrame();
}

int CCGMode::ViewerLoop() {
  static const int kInputs[] = {KM_DECIDE, KM_CANCEL, KM_UP, KM_DOWN, KM_LEFT, KM_RIGHT, KM_CTRL};
  // The pump comes first, so it runs once even if ViewerStart has already set the exit code.
  while (PumpFrame() && m_nViewExit == 0) {
    ViewerAnimTick();
    for (int mask : kInputs) {
      if (!m_pKeyManager || !m_pKeyManager->IsPressed(mask, &m_ptCursor)) continue;
      ClientToGamePoint(&m_ptCursor);
      if (mask == KM_DECIDE) ViewerNext();
      if (mask == KM_CANCEL) ViewerExit();
      break;
    }
  }
  return m_nViewExit;
}

void CCGMode::ViewerNext() {
  PaintAll();
  // Waiting for the release here keeps one press from stepping through several pictures; the wait
  // at the end does the same for a press made during the blend or the scroll.
  while (KeyPressed(KM_DECIDE) && PumpFrame()) {
  }
  ++m_nViewIndex;
  if (!LoadViewPicture()) {
    FadeToBlack();
    BlendToPicture(&m_BackupSurface, false);
    m_nViewExit = 2;
    return;
  }
  BlendToPicture(nullptr, ViewAnimated());
  ScrollPicture(ViewAnimated());
  while (KeyPressed(KM_DECIDE) && PumpFrame()) {
  }
}

void CCGMode::ViewerExit() {
  while (KeyPressed(KM_CANCEL) && PumpFrame()) {
  }
  FadeToBlack();
  BlendToPicture(&m_BackupSurface, false);
  m_nViewExit = 2;
  while (KeyPressed(KM_CANCEL) && PumpFrame()) {
  }
}

void CCGMode::OpenViewer() {
  // The saved grid is what the viewer blends back to on leaving, so m_BackupSurface must stay
  // untouched until the copy below.
  PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  ViewerStart();
  ViewerLoop();
  PixBltCopy(&m_ScreenView, &m_BackupSurface, 0, 0, 1280, 720, 0, 0);
  m_nScrollMode = 0;
  ScanPage();
  DrawAllButtons();
  PaintAll();
}
