/*
 * Keeps a virtual screen's font in step with the shared glyph renderer, g_AntiFont, and draws
 * characters through it. vsSetFont hands the same LOGFONTA to the device context and to the
 * renderer, and vsReleaseFont undoes the device context's part.
 */
#include "gfx/vs_text.h"

#include <cstring>

#include "gfx/CAntiFont.h"
#include "platform/cp932.h"

namespace {

void InitGlyphRenderer(plat::HDC windowDC, plat::HWND window) { g_AntiFont.Init(windowDC, window); }

// vsInitDrawTargets starts the renderer through this hook.
[[maybe_unused]] const bool kHooked = (g_pfnVsInitGlyphRenderer = InitGlyphRenderer, true);

}  // namespace

void vsSetFont(VirtualScreen* vs, const char* face, int height) {
  if (!vs) return;
  plat::LOGFONTA& lf = vs->m_LogFont;
  lf = plat::LOGFONTA{};
  lf.lfHeight = height;
  lf.lfWeight = plat::FW_NORMAL;
  lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  plat::CopyCut(lf.lfFaceName, sizeof lf.lfFaceName, face ? face : "");
  vs->m_hFont = plat::CreateFontIndirectA(&lf);
  // The font selected before is kept so that vsReleaseFont can put it back.
  if (vs->m_hFont) vs->m_hOldFont = plat::SelectObject(vs->m_hDC, vs->m_hFont);
  plat::SetBkMode(vs->m_hDC, plat::TRANSPARENT);
  g_AntiFont.SetFont(&lf, vs->m_hDC);
}

void vsReleaseFont(VirtualScreen* vs) {
  if (!vs || !vs->m_hFont) return;
  // The font must leave the device context before DeleteObject, since GDI objects may not be
  // deleted while selected.
  if (vs->m_hOldFont) plat::SelectObject(vs->m_hDC, vs->m_hOldFont);
  else if (vs->m_hDC && vs->m_hDC->font == vs->m_hFont) vs->m_hDC->font = nullptr;
  plat::DeleteObject(vs->m_hFont);
  vs->m_hFont = nullptr;
  vs->m_hOldFont = nullptr;
}

void vsDrawChar(const char* text, VirtualScreen* vs, int x, int y) {
  if (!vs || !text) return;
  // The first byte is the high one: 0x82 0xA0 gives 0x82A0. Two bytes are read even for a
  // single-byte character.
  uint32_t code = (static_cast<unsigned char>(text[0]) << 8) | static_cast<unsigned char>(text[1]);
  uint8_t* mask = nullptr;
  if (uint32_t size = g_AntiFont.GetGlyph(code, text, &mask))
    g_AntiFont.BlendGlyph(vs->m_pBits, x, y, mask, size, vs->m_crText);
}
