#include "sound/VoiceSpeakers.h"

#include <cstdlib>

VoiceSpeakers::~VoiceSpeakers() { std::free(m_pCogData); }
