/*
 * Draws a 32-bit picture on a virtual screen by clipping it on both axes, wrapping both pixel
 * blocks in CBuffer views and calling one of three blits.
 */
#include "base/mmx_switch.h"
#include "gfx/VirtualScreen.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"

void vsBltImage(int w, VirtualScreen* vs, int x, const uint8_t* pixels, int y, int h, int additive, int opacity) {
  if (!vs || !vs->m_pBits || !pixels || w <= 0 || h <= 0) return;
  VsSpan cx = vsClipSpan(x, w, kVsWidth), cy = vsClipSpan(y, h, kVsHeight);
  if (cx.len <= 0 || cy.len <= 0) return;
  CBuffer screen, picture;
  screen.AttachBits(32, kVsWidth, kVsHeight, vs->m_pBits);
  screen.m_pMMXFlag = g_pUseMMX;
  picture.AttachBits(32, w, h, const_cast<uint8_t*>(pixels));
  // Additive drawing comes first and ignores opacity; an opacity of 255 needs no blending and
  // becomes a plain copy.
  if (additive) {
    PixBltAdd(&screen, &picture, cx.start, cy.start, cx.len, cy.len, cx.skip, cy.skip);
  } else if (opacity != 255) {
    PixBltConstAlpha(&screen, &picture, cx.start, cy.start, cx.len, cy.len, cx.skip, cy.skip, opacity);
  } else {
    PixBltCopy(&screen, &picture, cx.start, cy.start, cx.len, cy.len, cx.skip, cy.skip);
  }
}
