#pragma once
// Installs the sound: its answers to the game object and the interpreter, and its script commands. The program calls it once at start, before the game object runs.
// Today: the game object's sound calls (g_GameCalls.sound): the channel locks, the device and
// the channels, the end-of-sound answer and the voice-to-speaker table.
void InstallSoundCalls();
