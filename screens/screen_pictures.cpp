/*
 * Makes the heap pictures of the screens, loads named pictures into them and lends the glyph
 * renderer a screen font. ScreenFont::Create keeps a copy of the renderer's font before replacing
 * it, and Delete restores from that copy, so each Create needs its Delete before the next one.
 */
#include "screens/screen_pictures.h"

#include <cstdlib>
#include <cstring>

#include "app/app_base.h"
#include "gfx/CAntiFont.h"
#include "gfx/GrpFile.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"

bool MakeScreenSurface(CBuffer* surface, int w, int h, plat::HWND owner, const char* message) {
  if (surface->Create(1, w, h, &g_cApp.m_bUseMMX) == 0) return true;
  // Create returns 0 on success; after a failure the surface is reset to an empty one before the
  // box opens.
  surface->Release();
  *surface = CBuffer();
  plat::MessageBox(owner, message, "メッセージ", plat::MB_OK);
  return false;
}

namespace {
bool EndsWith(const char* s, const char* tail) {
  size_t n = std::strlen(s), t = std::strlen(tail);
  return n >= t && std::strcmp(s + n - t, tail) == 0;
}
}  // namespace

int LoadScreenPicture(const char* name, CBuffer* dst) {
  // The test is case-sensitive: a name ending in ".ABM" goes to the bitmap loader.
  if (!EndsWith(name, ".abm")) return GrpLoadBmp(name, dst);
  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp(name, &size);
  if (!file) return 0;
  int ok = GrpDecodeAbm(file, size, dst);
  free(file);
  return ok;
}

void ScreenFont::Create(plat::HDC dc, int height, bool ownFields) {
  m_lfSaved = g_AntiFont.m_KeptFont;
  plat::LOGFONTA lf = {};
  if (!ownFields) lf = m_lfSaved;
  lf.lfHeight = height;
  if (ownFields) {
    lf.lfWeight = 400;
    lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  }
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  std::strncpy(lf.lfFaceName, "ＭＳ ゴシック", sizeof lf.lfFaceName - 1);
  m_hDC = dc;
  m_hFont = plat::CreateFontIndirectA(&lf);
  m_hOldFont = dc && m_hFont ? plat::SelectObject(dc, m_hFont) : nullptr;
  g_AntiFont.SetFont(&lf, dc);
  m_bMade = true;
}

void ScreenFont::Delete() {
  if (!m_bMade) return;
  m_bMade = false;
  // The font leaves the DC before it is deleted, so the DC never holds a dead handle.
  if (m_hDC && m_hOldFont)
    plat::SelectObject(m_hDC, m_hOldFont);
  else if (m_hDC && m_hDC->font == m_hFont)
    m_hDC->font = nullptr;  // it held no font of its own to put back
  if (m_hFont) plat::DeleteObject(m_hFont);
  m_hFont = nullptr;
  m_hOldFont = nullptr;
  // The renderer keeps four times the height it was given.
  plat::LOGFONTA lf = m_lfSaved;
  // A kept height of 96 goes back as 24, which the renderer scales to 96 again.
  lf.lfHeight /= 4;
  g_AntiFont.SetFont(&lf, m_hDC);
}
