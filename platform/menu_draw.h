#pragma once
// The look of the menu bar and of its open popup, as pixels (B, G, R, X), drawn with our font.
// Both back ends show these: SDL over the window, headless in captures of the whole window.
#include <cstdint>
#include <vector>

#include "platform/compose.h"
#include "platform/win32.h"

namespace plat {

struct MenuPixels {
  RECT where = {0, 0, 0, 0};  // window coordinates (the strip at the top)
  int width = 0, height = 0;
  std::vector<uint32_t> px;
};

// The bar, width pixels wide and the strip's height; false when the window has no menu.
bool RenderMenuBar(HWND hwnd, int width, MenuPixels* out);
// The open popup of the running menu loop; false when none is open.
bool RenderMenuPopup(HWND hwnd, MenuPixels* out);
// The whole window as shown: the strip, the client area below it, the open popup over both.
Picture ComposeWindowWithMenu(HWND hwnd);

}  // namespace plat
