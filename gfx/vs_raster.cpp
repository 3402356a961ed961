/*
 * Wraps a virtual screen as a CBuffer and runs one raster kernel on it through vsRunRaster; the
 * three public functions differ only in the kernel.
 */
#include "gfx/vs_raster.h"

#include "base/mmx_switch.h"
#include "gfx/pix_raster.h"

int* g_pnRasterState = nullptr;

namespace {

int Run(RasterKernel kernel, VirtualScreen* vs, int update) {
  if (!vs || !vs->m_pBits || !g_cPixVs2.m_pBits) return 0;
  // Stands in for an unset state pointer: its 0 selects mode 1, and anything written to it is
  // dropped.
  int none = 0;
  CBuffer view;
  view.AttachBits(32, kVsWidth, kVsHeight, vs->m_pBits);
  view.m_pMMXFlag = g_pUseMMX;
  return vsRunRaster(kernel, &g_cPixVs2, &view, update, g_pnRasterState ? g_pnRasterState : &none);
}

}  // namespace

int vsRasterRipple(VirtualScreen* vs, int update) { return Run(PixRasterRipple, vs, update); }
int vsRasterWobble(VirtualScreen* vs, int update) { return Run(PixRasterWobble, vs, update); }
int vsRasterShake(VirtualScreen* vs, int update) { return Run(PixRasterShake, vs, update); }
