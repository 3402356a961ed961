#pragma once
// Installs the game screens: their runners for the game object and the interpreter. The program
// calls it once at start, before the game object runs.
class GameScreens;

void InstallScreenCalls();
// The implementation itself, for a test to install beside its own doubles.
GameScreens* ScreenCalls();
