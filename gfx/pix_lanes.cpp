/*
 * Keeps one switch for the AVX2 lanes, on only with processor support.
 */
#include "gfx/pix_lanes.h"

namespace {
bool Avx2Supported() {
#if ZOR_PIX_AVX2
  // Static initialisation gets here through g_wideLanes, so CPU detection is set up first.
  static const bool supported = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
  return supported;
#else
  return false;
#endif
}
bool g_wideLanes = Avx2Supported();
}  // namespace

bool PixWideLanes() { return g_wideLanes; }

bool PixSetWideLanes(bool on) {
  g_wideLanes = on && Avx2Supported();
  return g_wideLanes;
}
