#pragma once
// What both galleries do beside their grid: the unlock rule, the report of a broken list and the
// voice stopped when a gallery ends.
#include "platform/win32.h"

// A global script variable of that name exists, letters compared without regard to ASCII case;
// its type and value do not matter.
bool GlobalVarExists(const char* name);
// A list file with counts past its end or names outside the picture folder ("... の内容が
// 壊れています"); unreadable: nothing of it could be used.
void ReportBrokenList(plat::HWND owner, const char* name, bool unreadable);
// A playing voice marked finished and the voice channel stopped.
void StopScreenVoice();
