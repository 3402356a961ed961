#pragma once
// The AVI player of the script command `avi`: a movie file played over the whole client area of
// the main window (its picture stretched to it) until the player clicks, a return to the title
// or the shutdown stops it. Its sound plays at the music's attenuation, and not at all while the
// music is switched off. After the last frame the picture stays until the stop.
#include <cstdint>

#include "platform/win32.h"

// The open player's device id, 0 when none.
extern uint32_t g_nAviDevice;

// Opens, places and plays the file over the owner's client area; *device := the player's id.
// Nothing is shown on failure (no message; *device is left as it was, or 0 when the placing
// failed after the file opened).
void PlayAvi(const char* path, plat::HWND owner, uint32_t* device);
// Stops and closes the player when one is open, and shows the game picture again. 0.
int StopAvi();
// Main thread, every animation step: the picture brought up to the movie's clock.
void StepAvi();
