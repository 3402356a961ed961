#pragma once
// A message window drawn as its frame picture at the window opacity, its system buttons (normal,
// hover, pressed or lit) and the name plate; and the actions of its buttons by name.
#include <cstdint>

struct MessageWindow;

// Where the name plate sits relative to the window, and its size without a name-window picture.
constexpr int kNamePlateX = 222;
constexpr int kNamePlateY = 63;
constexpr int kNamePlateW = 304;
constexpr int kNamePlateH = 96;

// Restores the window's area from the source pair and draws frame, buttons and name plate into
// the target pair (pairs: 0 vs3, 1 vs2, 2 vs1, other vs4).
void DrawMessageWindow(int sourcePair, MessageWindow* w, int targetPair);
// The plate area restored from source (vs3, or vs2 while the raster runs, when null) and the
// name-window picture blended there.
void DrawNamePlate(MessageWindow* w, uint8_t* target, const uint8_t* source);
// Shows the window again after the player hid the windows and redraws it from vs2 into vs4;
// present 1 presents its rectangle (the whole screen after a re-show).
void ShowMessageWindow(MessageWindow* w, int present);
// The current window's buttons: mode 0 tests the cursor, 1 draws the hit button pressed, any
// other value (the release) also runs its action. 1 when a button was hit.
int OnWindowButton(int mode);
void OpenSaveMenu();
void OpenLoadMenu();
// Presents the window's rectangle (x, y, w, h).
void PresentWindowRect(const MessageWindow* w);
