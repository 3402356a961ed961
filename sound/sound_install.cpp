#include "sound/sound_install.h"

void InstallSoundCalls() {}
