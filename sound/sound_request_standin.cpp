// STAND-INS for the request layer (sound names, speakers and lip-sync), until it arrives: no
// request plays anything, and no sprite has a mouth to rest.
#include "sound/sound_state.h"

int PlaySoundByKind(int, char*, const char*, int) { return 0; }

// Whichever speaker an effect's name carries, slot 0 starts at the effect attenuation.
void SetSeFileVolume(const char*) { g_nSeFileAtten = g_nSeAtten; }

void ResetMouthAnims() {}
