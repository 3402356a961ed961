#pragma once
// Installs the sound: its answers to the game object and the interpreter, and its script commands. The program calls it once at start, before the game object runs.
void InstallSoundCalls();
