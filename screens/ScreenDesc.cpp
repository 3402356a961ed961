/*
 * Describes virtual screens and buffers as plain records and turns such a record back into a
 * CBuffer that the pixel kernels can use.
 */
#include "screens/ScreenDesc.h"

#include "app/app_base.h"
#include "gfx/VirtualScreen.h"

ScreenDesc DescOf(const VirtualScreen* vs) {
  if (!vs) return {};
  return {vs->m_hDC, vs->m_pBits, vs->m_bmih.biWidth, vs->m_bmih.biHeight, vs->m_bmih.biBitCount};
}

ScreenDesc DescOf(const CBuffer* buffer) {
  if (!buffer) return {};
  return {buffer->m_hDC, buffer->m_pBits, buffer->m_bmih.biWidth, buffer->m_bmih.biHeight, buffer->m_bmih.biBitCount};
}

bool AttachView(CBuffer* view, const ScreenDesc& desc) {
  *view = CBuffer();
  if (!desc.pBits || desc.nWidth <= 0 || desc.nHeight == 0) return false;
  // Heights 720 and -720 both attach as -720; the sign of the description is dropped here.
  int h = desc.nHeight < 0 ? -desc.nHeight : desc.nHeight;
  // The pixels are always rows top first, whatever sign the header gives the height.
  view->AttachBits(desc.nBpp, desc.nWidth, -h, desc.pBits);
  view->m_hDC = desc.hdc;
  view->m_pMMXFlag = &g_cApp.m_bUseMMX;
  return true;
}
