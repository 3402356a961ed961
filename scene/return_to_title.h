#pragma once
// Menu command 112: after the player confirms, the sounds, the movie, the backlog and the scene
// words the script changed are reset, and the next tick loads the title script and clears the
// scene.
#include "platform/win32.h"

void ReturnToTitle(plat::HWND owner);
