#pragma once
// The game screens' part of the game object's calls: every screen runner, the yes/no box and
// the brand logo.
class GameScreens;

void InstallScreenCalls();
// The implementation itself, for a test to install beside its own doubles.
GameScreens* ScreenCalls();
