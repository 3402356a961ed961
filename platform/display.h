#pragma once
// The desktop and its display modes, and the scaled picture of display mode 1 (the presenter the
// game draws through in scaled full screen: a 1280 x 720 frame scaled linearly into a rectangle of
// the window, black around it).
#include <vector>

#include "platform/win32.h"

namespace plat {

struct DisplayMode {
  int width = 0, height = 0, bpp = 32, refresh = 60;
};

DisplayMode GetDesktopMode();
// Every mode the display offers (repeats for several refresh rates included).
std::vector<DisplayMode> EnumDisplayModes();
// True once the SDL back end found no display to show a window on (none named, or one SDL could
// only reach through a driver that shows nothing, which nobody asked for); said on stderr then.
bool NoUsableDisplay();

// The scaled picture of a top-level window. Create fails when the display cannot make it (the
// injected display fault headless). Upload copies a rectangle of 32-bit rows into the frame;
// SetScaledActive chooses whether the window shows the scaled frame or its client framebuffer.
bool CreateScaledPicture(HWND hwnd, const RECT& dst);
void DestroyScaledPicture(HWND hwnd);
void UploadScaledPicture(HWND hwnd, int dx, int dy, int w, int h, const uint8_t* src, int pitch);
void SetScaledActive(HWND hwnd, bool active);
bool ScaledActive(HWND hwnd);

}  // namespace plat
