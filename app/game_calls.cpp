#include "app/game_calls.h"

// Empty until the subsystems' installers fill it (the program root calls them all first).
GameCalls g_GameCalls = {};
