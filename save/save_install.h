#pragma once
// Installs the saved data: its answers to the game object (the settings, the global variables
// and the read-already marks, g_GameCalls.save) and to the interpreter (ScrSetCalls). The program
// calls it once at start, before the game object runs.
void InstallSavedDataCalls();
