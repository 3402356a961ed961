#pragma once
// The input state behind the program's DirectInput-style reads: keys by DIK scan code, mouse
// buttons, the cursor. Back ends write it from their events; the state reads as empty while no
// window of the program has the focus.
#include "platform/win32.h"

namespace plat {

// False when the device cannot be opened (the injected input fault headless).
bool OpenKeyboardDevice();
bool OpenMouseDevice();

// 256 bytes, bit 7 set for a key that is down. False (and all zero) while the program is not
// in the foreground.
bool ReadKeyboardState(BYTE state[256]);
// Buttons 0 (left), 1 (right), 2 (middle): bit 7 set when down. False while not in the foreground.
bool ReadMouseButtons(BYTE buttons[4]);

namespace input {
// Written by the back ends (and the headless driver).
void SetKey(int dik, bool down);
void SetButton(int button, bool down);
void SetCursorScreen(int x, int y);
void GetCursorScreen(int* x, int* y);
void SetFocused(bool focused);
bool Focused();
void Clear();
// Virtual-key code of a DIK scan code (0 when it has none).
UINT VirtualKeyOf(int dik);
}  // namespace input

}  // namespace plat
