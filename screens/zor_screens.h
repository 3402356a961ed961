#pragma once
// The runners of the game object, with the screen set they run (built anew on reset).
class GameScreens;

GameScreens* ZorScreenCalls(bool reset);
