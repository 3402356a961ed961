#pragma once
// The content flag: the setting g_bNudePatch (stored with the settings), the game object's
// m_bNudePatch, the check mark of menu command 33003 and the global script integer %Mode01.
#include "platform/win32.h"

// The check mark of 33003 in the menu (which has no such item, so the mark goes nowhere) and
// %Mode01 := the flag through the `global` command, which writes save\global.dat.
void SyncContentFlag(plat::HMENU menu, int bNudePatch);
// Command 33003: the flag flips, the setting follows (1 or 0), then SyncContentFlag.
void ToggleContentFlag(plat::HMENU menu, int* bNudePatch, int* setting);
