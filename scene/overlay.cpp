// The scrolling overlay: one picture blended over the whole screen with wrap-around.
#include <algorithm>
#include <cstdlib>

#include "base/mmx_switch.h"
#include "app/app_base.h"
#include "base/error_box.h"
#include "gfx/GrpFile.h"
#include "gfx/pix_blend.h"
#include "gfx/picture_format.h"
#include "platform/cp932.h"
#include "scene/scene_pictures.h"
#include "scene/scene_records.h"
#include "scene/scene_tables.h"

namespace {
// A true modulo: the result lies in 0 .. m - 1 for any sign of v.
int Wrap(int v, int m) {
  int r = v % m;
  return r < 0 ? r + m : r;
}
}  // namespace

void COverlay::Release() {
  if (!m_pcPixFr) return;
  m_pcPixFr->Release();
  delete m_pcPixFr;
  m_pcPixFr = nullptr;
}

int COverlay::DecodePicture(const char* name) {
  size_t size = 0;
  uint8_t* file = ReadAbmFile(name, &size);
  if (!file) return 0;
  PictureHeader h;
  if (!ReadPictureHeader(file, size, &h) || !PictureSidesValid(h.width, h.height)) {
    std::free(file);
    return 0;
  }
  // A header may name a picture far larger than its data (runs of zeros are short): the overlay
  // is held to sixteen screens' worth of pixels.
  auto* pic = new CBuffer;
  if (int64_t{h.width} * h.height > kMaxScenePicturePixels || pic->Create(1, h.width, h.height, g_pUseMMX) != 0) {
    pic->Release();
    delete pic;
    std::free(file);
    ShowErrorBox("m_pcPixFr の作成に失敗しました。");
    return 0;
  }
  const int ok = GrpDecodeAbm(file, size, pic);
  std::free(file);
  if (!ok) {
    pic->Release();
    delete pic;
    return 0;
  }
  m_pcPixFr = pic;
  return 1;
}

void COverlay::Load(const char* name) {
  Release();
  DecodePicture(name);
}

void COverlay::Open(const char* name) {
  Load(name);
  if (!m_pcPixFr) return;
  m_nState = 1;
  m_nOffsetX = m_pcPixFr->Width();
  m_nOffsetY = m_pcPixFr->Height();
  m_nAlpha = 1;
  plat::CopyCut(m_szName, sizeof m_szName, name);
}

void COverlay::Update(CBuffer* target, int update) {
  if (update == 1) {
    if (m_nState == 1) {
      m_nAlpha = std::clamp(m_nAlpha + (255 - m_nAlpha) / 4, 0, 255);
    } else if (m_nState == 2) {
      m_nAlpha -= m_nAlpha / 4;
      if (m_nAlpha < 16) m_nAlpha = 0;
    }
  }
  if (m_nState == 0 || (m_pbSkipEffects && *m_pbSkipEffects == 1) || !m_pcPixFr || !target) return;
  const int W = m_pcPixFr->Width(), H = m_pcPixFr->Height();
  if (W < 1280 || H < 720) return;
  // The picture is at least the screen's size, so the wrap needs at most two pieces each way.
  const int sx = Wrap(m_nOffsetX, W), sy = Wrap(m_nOffsetY, H);
  const int w1 = std::min(1280, W - sx), h1 = std::min(720, H - sy);
  PixBltAlphaOpacity(target, m_pcPixFr, 0, 0, w1, h1, sx, sy, m_nAlpha);
  if (w1 < 1280) PixBltAlphaOpacity(target, m_pcPixFr, w1, 0, 1280 - w1, h1, 0, sy, m_nAlpha);
  if (h1 < 720) PixBltAlphaOpacity(target, m_pcPixFr, 0, h1, w1, 720 - h1, sx, 0, m_nAlpha);
  if (w1 < 1280 && h1 < 720) PixBltAlphaOpacity(target, m_pcPixFr, w1, h1, 1280 - w1, 720 - h1, 0, 0, m_nAlpha);
  m_nOffsetX += m_nStepX;
  if (m_nOffsetX < -1280) m_nOffsetX = W;
  else if (m_nOffsetX > W) m_nOffsetX = -1280;
  m_nOffsetY += m_nStepY;
  if (m_nOffsetY < -720) m_nOffsetY = H;
  else if (m_nOffsetY > H) m_nOffsetY = -720;
  if (m_nAlpha == 0) m_nState = 0;
}
