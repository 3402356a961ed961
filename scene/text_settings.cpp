#include "scene/text_settings.h"

int32_t g_nTextSpeed = 3;
int32_t g_nGlyphSource = 1;
int32_t g_nFontWidth = 20;
int32_t g_nFontHeight = 20;
uint32_t g_nTextColor = 0;  // set only by `fnt`
uint32_t g_nOutlineColor = 0;
int32_t g_bSkipReadOnly = 1;
char g_szFontFace[32] = "ＭＳ ゴシック";
