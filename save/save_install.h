#pragma once
// The saved data's part of the program: the game object's calls for the settings, the global
// variables and the read-already marks (g_GameCalls.save), and the interpreter's (ScrSetCalls).
void InstallSavedDataCalls();
