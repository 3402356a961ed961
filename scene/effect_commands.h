#pragma once
// The script commands that queue effects: ef (sprite effects), efex (parallel sprite moves),
// bout, bin, wout, win (fades through black and white) and ud (the screen update with a
// transition). Each queues its record and makes the script wait for it (PND_EFFECT).
void InstallEffectCommands();
