#pragma once
// SDL scancodes to DirectInput scan codes (DIK).
namespace plat::sdl {
int DikOfScancode(int scancode);  // 0 when the key has no DIK
}
