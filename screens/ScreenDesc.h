#pragma once
// The description of a 32-bit picture that a runner hands to a screen, and the views the screens
// run their kernels over.
#include <cstdint>

#include "gfx/CBuffer.h"
#include "platform/win32.h"

struct VirtualScreen;

struct ScreenDesc {
  plat::HDC hdc;
  uint8_t* pBits;  // first byte of the top row
  int32_t nWidth;
  int32_t nHeight;  // as the bitmap header gives it (negative: rows top first)
  int32_t nBpp;
};

// All zero for a screen or buffer that does not exist.
ScreenDesc DescOf(const VirtualScreen* vs);
ScreenDesc DescOf(const CBuffer* buffer);
// A CBuffer view over the described pixels; false (the view left empty) when there are none.
bool AttachView(CBuffer* view, const ScreenDesc& desc);
