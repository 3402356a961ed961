#pragma once
// The message box the layer draws (caption, text, buttons, our font) inside the game window once
// that is shown, in a window of its own before, modal on the main thread: Enter answers the focused button, Esc and the close box cancel (OK
// for an OK box), the arrow keys and Tab move between the buttons, a click presses one.
#include <string>

#include "platform/win32.h"

namespace plat {

// False when it cannot be drawn (no display, no font, a box already up); the box then answers OK.
bool ShowBox(const std::string& text, const std::string& caption, UINT type, int* answer);
// Boxes asked from other threads, shown by the main thread at its next pump.
void QueueBoxForMainThread(const std::string& text, const std::string& caption, UINT type);
void ShowQueuedBoxes();

}  // namespace plat
