#pragma once
// Installs the sound subsystem's calls of the game object (g_GameCalls.sound): the channel locks,
// the device and the channels, the end-of-sound answer and the voice-to-speaker table.
void InstallSoundCalls();
