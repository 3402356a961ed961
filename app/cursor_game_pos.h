#pragma once
// The cursor in 1280 x 720 game coordinates, through the mapping of the current display mode:
// the key manager's stored cursor read, the system cursor moved, and the cursor glide started.
#include "app/app_base.h"
#include "platform/win32.h"

void GetCursorGamePos(CAppBase* app, plat::POINT* out);
void GetCursorGamePosXY(CAppBase* app, int* x, int* y);
// Stores the converted point as the key manager's cursor and moves the system cursor there.
void SetCursorGamePos(CAppBase* app, const plat::POINT* in);
void SetCursorGamePosXY(CAppBase* app, int x, int y);
// Starts the glide to the point (only while the glide setting is on and the program is active).
void GlideCursorToGamePos(CAppBase* app, const plat::POINT* in);
