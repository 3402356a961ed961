/*
 * Hands out the one shared runner object; installing it also drops any screen set already built,
 * while ScreenCalls keeps it.
 */
#include "screens/screens_install.h"

#include "app/game_calls.h"
#include "screens/zor_screens.h"

GameScreens* ScreenCalls() { return ZorScreenCalls(false); }

void InstallScreenCalls() { g_GameCalls.screens = ZorScreenCalls(true); }
