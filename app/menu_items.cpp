/*
 * Empty bodies: requests to change menu items or the IME have no effect.
 */
#include "app/menu_items.h"

void EnableMenuCommand(int, int) {}
void CheckMenuCommand(int, int) {}
void EnableIme(plat::HWND, int) {}
