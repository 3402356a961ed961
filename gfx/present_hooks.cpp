// Window-mode presentation, in place until the display-mode layer provides these.
#include "gfx/present_hooks.h"

#include "gfx/VirtualScreen.h"

void UpdateScreenRect(int dstX, int dstY, int width, plat::HDC dc, int srcX, int srcY, int height) {
  vsPresent(srcX, srcY, srcX + width - 1, srcY + height - 1, dstX, dstY, dc);
}

void PresentDirtyRect(const plat::RECT*, const uint8_t*) {}
