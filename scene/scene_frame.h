#pragma once
// The in-game frame: the tick the game loop runs on every pass, the two frame routines (the scene
// reset and the message-wait step), the 33-ms animation step with the prompt icons, and the
// small waits and toggles the rest of the scene runtime uses.
#include <cstdint>

class CZorBase;

// A run of statements that need no wait yields after this long, so that the window keeps
// answering (and can be closed) while a script loops without waiting.
// The count bounds it where the clock moves only between passes (the virtual clock of tests).
constexpr uint32_t kStatementRunYieldMs = 100;
constexpr int kStatementRunYieldCount = 2000;
constexpr uint32_t kAnimStepMs = 33;
constexpr uint32_t kPromptCellMs = 66;

// One pass of the scene (CZorBase::Tick).
void SceneTick(CZorBase* zor);
// The frame routines.
void ResetScene();
void RunSceneFrame();
// backtitle, the return to the title and the system initialisation: the next frame resets.
void InstallResetScene();
// Before the game loader rebuilds the scene.
void ResetMessageAfterLoad();

void AnimateScene();
// The sprite runner, then the screen runner, on the head effect; 1 when the picture changed.
int RunEffectFrame();
void UpdateSoundFades();
// Whether the typewriter runs in this pass: only while a text is being typed (the text-output
// effect heads the queue and PND_TEXT is pending).
bool TypewriterRuns();
// Continues the typewriter while a text is being typed.
void ContinueTextOutput();
void ToggleSkipMode();
// n steps of 15 ms while pumping messages; ends early when the program is quitting.
void WaitFrames(int32_t n);
// The current window's frame picture (paletted or 32-bit) under a rectangle relative to the
// window, corners (x1, y1) and (x2, y2) included, drawn into a 1280 x 720 32-bit target at
// (dstX, dstY).
void RestoreWindowRect(int x1, int y1, int x2, int y2, uint8_t* target, int dstX, int dstY);
