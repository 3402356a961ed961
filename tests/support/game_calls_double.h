#pragma once
// A silent double of the subsystems the game object calls (app/game_calls.h): saved data that
// reads and writes nothing, a sound that never plays (its voice-to-speaker table is a real, empty
// one), a scene that does nothing visible, and no screens. Tests of the game object start from it
// and put recorders or real calls over the parts they look at.
#include "app/game_calls.h"

GameCalls SilentGameCalls();
