#pragma once
// The player's input during a scene, by what the scene waits for: the press and release of the
// decide input, the cancel input, the key commands, the step that finishes the current wait when
// skipping starts, and the per-pass hover highlights.
#include <cstdint>

#include "platform/win32.h"

// Source of an advance.
constexpr int kAdvanceAuto = 0;
constexpr int kAdvanceClick = 1;

void OnMessagePress();
void OnMessageAdvance(int source);
void ToggleMessageWindows();
void SkipCurrentWait();
void OnKeyCommand(int command);
// The cursor in game coordinates; in full screen the menu bar follows it. 0 when the window is
// not the active window.
int GetCursorGamePosAndMenuBar(plat::HWND hWnd, int* x, int* y);
void UpdateHover(plat::HWND hWnd);
// The script's result variable "reg" := value.
void SetResultInt(int32_t value);
// The quick-save slot loaded (only while loading is allowed): 1 when a game was loaded.
int QuickLoad();

// The boxes of a prompt or choice list without a current window.
extern const char kNoWindowAtPrompt[];
extern const char kNoWindowAtChoice[];
