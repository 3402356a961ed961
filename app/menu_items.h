#pragma once
// STAND-INS until the layer's menus have item states and the IME switch: the menu items of
// g_hMenu greyed or enabled and checked or not, and the IME of the game window off. They do
// nothing yet.
#include "platform/win32.h"

void EnableMenuCommand(int id, int enabled);
void CheckMenuCommand(int id, int checked);
void EnableIme(plat::HWND hWnd, int enabled);
