#pragma once
// The screen runner: one step per 33-ms animation step of the codes that change the whole
// picture (the end of a text page, the instant update, the transitions of `ud`, the frame-counted
// wipes, the fades through black and white, the cross-fade after a game load). During a
// transition vs3 holds the old picture, vs1 the new one, vs2 the composed layers, and each step
// draws into vs4. When an effect is over the final picture is installed, the record is popped and
// the script goes on in a later pass.
#include <cstdint>

#include "gfx/CBuffer.h"
#include "scene/effect_queue.h"
#include "scene/screen_effect_draw.h"

// Progress of the running transition or fade (256, or 512 for the two-phase codes, when none runs).
extern int32_t g_nTransProgress;
extern int32_t g_nWipeStep;      // line wipes 9..12, from 0
extern int32_t g_nBlindStep;     // sweeping wipes 13..16, from -12
extern int32_t g_nFadeProgress;  // fades to black and white
extern TransitionMemory g_TransitionMemory;

// The composition entry of the animation step: the sprite runner, then the screen runner, over
// views of the four screens. 1 when the picture changed (the whole screen is then presented).
int RunEffectFrame();
// One step of the head record when it carries a screen code; any other code returns 0.
int RunScreenEffect(CBuffer* target, const CBuffer* oldPic, const CBuffer* newPic);

// The weather's state when it is on, else the overlay's: whether vs2 holds either, so that the
// end of a transition leaves vs2 as it is.
int IsWeatherOrOverlayOn();

// The skip test of every effect: skipping (Ctrl or skip mode) or effects switched off.
bool EffectSkipped();

// The end of the cross-fade after a game load: the restored pending state, the restored page or
// choice list, and the typewriter going on with the restored text.
int EndAfterLoad(const EffectRecord& rec);

// A kernel view over a whole 1280 x 720 32-bit screen array.
CBuffer EffectScreenView(uint8_t* bits);

// The ends the runners share: the pending state cleared (backlog kept), saving and loading
// allowed again in script mode 0, the tick's gate closed.
void FinishEffectWait();
