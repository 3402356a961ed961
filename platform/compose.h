#pragma once
// What a window shows, as pixels: the client framebuffer 1:1, or in display mode 1 the scaled
// picture in its rectangle with black around it. Used by the headless back end and by captures.
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace plat {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xAARRGGBB in memory order B, G, R, A; alpha is 0xFF
};

// Linear scaling of a w x h frame into a dw x dh one (pixel centres aligned, edges clamped).
void ScaleLinear(const uint32_t* src, int w, int h, int srcPitchPixels, uint32_t* dst, int dw, int dh,
                 int dstPitchPixels);
// The client area of a window as presented.
Picture ComposeClient(HWND hwnd);

}  // namespace plat
