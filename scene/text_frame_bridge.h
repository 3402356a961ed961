#pragma once
// What the message text uses of the frame controller: the pending and skip states, the tick's
// gate, the prompt animation start and the head of the effect queue.
#include <cstdint>

#include "script/scene_calls.h"

constexpr uint32_t PND_EFFECT = 1;
constexpr uint32_t PND_PPROMPT = 8;
constexpr uint32_t PND_FPROMPT = 16;
constexpr uint32_t PND_BTN = 64;
constexpr uint32_t PND_BACKLOG = 0x80000000u;
constexpr int kEffectTextOutput = 75;

extern uint32_t g_nPendState;
extern int32_t g_nSkipState;
extern int32_t g_bFrameStepReady;
extern uint32_t g_dwPromptAnimStart;
extern int32_t g_bAutoMode;

int HeadEffectCode();
void PopEffect();
void SetEffect(int code, const int32_t params[8]);
void ToggleSkipMode();
void WaitFrames(int n);
