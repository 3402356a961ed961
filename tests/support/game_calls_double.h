#pragma once
// A silent double of the subsystems the game object calls (app/game_calls.h): saved data that
// reads and writes nothing, a sound that never plays (its voice-to-speaker table is a real, empty
// one), a scene that does nothing visible, and no screens. Tests of the game object start from it
// and put recorders or real calls over the parts they look at.
#include "app/game_calls.h"

GameCalls SilentGameCalls();

// Saved data that reads and writes nothing: the base of doubles that answer only a few calls.
class SilentSavedData : public GameSavedData {
 public:
  void LoadSystemData() override {}
  void SaveSystemData() override {}
  void LoadGlobalVars() override {}
  void LoadReadAlready() override {}
  void SaveReadAlready() override {}
  void MarkReadAlready() override {}
};
