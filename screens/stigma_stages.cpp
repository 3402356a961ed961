// The status screen's animation: a pause of ten ticks, then each changed gauge in turn (a glow
// for gauges 1 to 3, a mask wipe for gauge 4, a cross-fade for gauge 5), one stage per 33-ms tick.
#include <algorithm>

#include "app/script_vars.h"
#include "gfx/picture_format.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "gfx/pix_trans.h"
#include "screens/CStigmaMode.h"
#include "screens/stigma_gauges.h"

const StigmaGauge g_StigmaGauges[5] = {
    {"iTisk", 0, 6, -42, 226},  {"iMerok", 6, 6, 126, 198}, {"iPashel", 12, 6, 273, 220},
    {"iDovrai", 18, 14, 0, 0},  {"iKelto", 32, 8, 0, 0},
};

int32_t ReadStigmaVar(const std::string& name) {
  int32_t v = 0;
  GetScriptVariable(name.c_str(), 0, &v);
  return v;
}

namespace {
constexpr int kPause = 10;
constexpr int kGlowStarts[3] = {10, 40, 70};
constexpr int kWipeStart = 100, kCrossFadeStart = 130;
constexpr int kStepsPerTick = 2;
// The glow draws the gauge's new state under it at this step.
constexpr int kGlowNewStateStep = 20;
}  // namespace

int CStigmaMode::GlowLength() const {
  StepEntry e;
  if (FindStepEntry(m_GlowImage.m_pStepTable, m_GlowImage.m_nStepTableSize, m_nGlowSequence, &e) && e.length > 0)
    return e.length;
  return 1;
}

void CStigmaMode::DrawGlowFrame(int x, int y) {
  const CBuffer& pic = m_GlowImage.m_Picture;
  const int frames = std::max<int>(1, m_GlowImage.m_nFrames);
  const int frameH = pic.Height() / frames;
  const int length = GlowLength();
  int frame = 0;
  StepEntry e;
  if (m_nGlowStep < length &&
      FindStepEntry(m_GlowImage.m_pStepTable, m_GlowImage.m_nStepTableSize, m_nGlowSequence, &e))
    frame = e.Number(m_nGlowStep);
  // A step naming a frame the picture does not have shows the first one.
  if (frame >= frames) frame = 0;
  m_nGlowFrame = static_cast<uint32_t>(frame);
  if (pic.m_pBits && frameH > 0) PixBltAdd(&m_ScreenView, &pic, x, y, pic.Width(), frameH, 0, frame * frameH);
  int step = m_nGlowStep + kStepsPerTick;
  if (step > length - 1) step = 0;
  m_nGlowStep = static_cast<uint16_t>(step);
}

void CStigmaMode::GlowTick(int g, int next) {
  if (m_anValue[g] == m_anShown[g]) {
    m_nStage = next;
    return;
  }
  // The glow ends at the last step of its sequence. A sequence of another length than the
  // usual odd one of at least 23 steps would never reach it, or never reach the step that shows
  // the new state: the glow then also ends when its steps wrap round, and its last frame shows
  // the new state if no earlier one did.
  const int length = GlowLength();
  const bool last = m_nGlowStep + kStepsPerTick >= length - 1;
  if (m_nGlowStep == kGlowNewStateStep || (last && !m_bGlowDrewNew)) {
    DrawGauge(g, &m_BaseSurface);
    m_bGlowDrewNew = true;
  }
  PixBltCopy(&m_ScreenView, &m_BaseSurface, 0, 0, 1280, 720, 0, 0);
  DrawGlowFrame(g_StigmaGauges[g].nGlowX, g_StigmaGauges[g].nGlowY);
  PaintAll();
  if (m_nGlowStep == length - 1 || m_nGlowStep == 0) {
    m_nGlowFrame = 0;
    m_nGlowSequence = 0;
    m_nGlowStep = 0;
    m_bGlowDrewNew = false;
    m_nStage = next;
  }
}

void CStigmaMode::WipeTick() {
  if (m_anValue[3] == m_anShown[3]) {
    m_nStage = kCrossFadeStart;
    return;
  }
  const int s = m_nStage - kWipeStart;
  if (s == 0) {
    PixBltCopy(&m_BackupSurface, &m_BaseSurface, 0, 0, 1280, 720, 0, 0);
    DrawGauge(3, &m_BaseSurface);
  } else {
    const int p = std::clamp(2 * (s * 512 / 30), 1, 512);
    PixTransMask(&m_ScreenView, &m_BackupSurface, &m_BaseSurface, m_MaskSurface.m_pBits, p / 512.0f);
    PaintAll();
  }
  ++m_nStage;
}

void CStigmaMode::CrossFadeTick() {
  if (!m_bGameEnd || m_anValue[4] == m_anShown[4]) {
    m_nStage = kLastStage;
    return;
  }
  const int s = m_nStage - kCrossFadeStart;
  if (s == 0) {
    PixBltCopy(&m_BackupSurface, &m_BaseSurface, 0, 0, 1280, 720, 0, 0);
    DrawGauge(4, &m_BaseSurface);
  } else {
    const int q = std::clamp(2 * (s * 256 / 30), 1, 256);
    PixTransCrossDissolve(&m_ScreenView, &m_BackupSurface, &m_BaseSurface, q / 256.0f);
    PaintAll();
  }
  ++m_nStage;
}

void CStigmaMode::AdvanceStage() {
  const int s = m_nStage;
  if (s < kPause) {
    ++m_nStage;
  } else if (s < kWipeStart) {
    const int g = (s - kGlowStarts[0]) / 30;
    GlowTick(g, kGlowStarts[0] + 30 * (g + 1));
  } else if (s < kCrossFadeStart) {
    WipeTick();
  } else if (s < kLastStage) {
    CrossFadeTick();
  }
}
