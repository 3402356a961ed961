#pragma once
// Installs the saved data: its answers to the game object and the interpreter. The program calls it once at start, before the game object runs.
void InstallSavedDataCalls();
