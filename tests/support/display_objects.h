#pragma once
// The application object's display pieces for tests and benchmarks: the main window (captioned,
// 1280 x 720 client, centred), the display object, the frame's collector and the virtual screens,
// on a headless desktop of the given size.
#include "base/hook.h"
#include "platform/window.h"

namespace zor_test {

// Null when the window could not be made. *windowDC receives the window's context (vs library).
plat::HWND OpenDisplayObjects(int desktopW, int desktopH, IWinHook* hook, plat::HDC* windowDC);
void CloseDisplayObjects(plat::HWND hwnd, plat::HDC windowDC);
void ResetDisplayGlobals();

}  // namespace zor_test
