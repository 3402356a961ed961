#pragma once
// The message box the layer draws inside the game window (caption, text, buttons, our font),
// modal on the main thread: Enter answers the focused button, Esc and the close box cancel (OK
// for an OK box), the arrow keys and Tab move between the buttons, a click presses one.
#include <string>

#include "platform/win32.h"

namespace plat {

// False when it cannot be drawn (no shown window, no font); the caller falls back to SDL's box.
bool ShowBoxInWindow(const std::string& text, const std::string& caption, UINT type, int* answer);
// Boxes asked from other threads, shown by the main thread at its next pump.
void QueueBoxForMainThread(const std::string& text, const std::string& caption, UINT type);
void ShowQueuedBoxes();

}  // namespace plat
