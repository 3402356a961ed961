#include "scene/text_settings.h"

uint32_t g_nTextColor = 0;  // set only by `fnt`
uint32_t g_nOutlineColor = 0;
