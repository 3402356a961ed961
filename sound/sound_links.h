#pragma once
// The sound's links into the scene runtime and the interpreter (installed by InstallSoundCalls).
#include <cstdint>

void InstallSoundLinks();
// One step of the music and ambient fade-outs, of the voice ducking and of the AVI picture at the
// clock `now`. The fades that ended in this step (their channels stopped, their records cleared).
int StepSoundFades(uint32_t now);
// backtitle and the return to the title, in this order: the music unless held, the ambient
// sound, the voice (mouths at rest) and effect slot 0, whose script wait ends. The return to the
// title also forgets the music it stops and the ambient sound.
void StopSoundForBacktitle();
void StopSoundForReturnToTitle();
