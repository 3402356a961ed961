#pragma once
// Installs the sound: its answers to the game object (g_GameCalls.sound: the channel locks, the
// device and the channels, the end-of-sound answer, the voice-to-speaker table, the AVI stop),
// to the interpreter (the stops of the return to the title and the AVI), to the scene runtime
// (voice state and stops, the fade step, the voices of the text and the backlog, the mouths),
// and the sound and movie commands. The program calls it once at start, before the game runs.
void InstallSoundCalls();
