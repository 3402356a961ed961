#include "scene/effect_links.h"

namespace {
int Yes() { return 1; }
int Zero() { return 0; }
void NoFlag(int) {}
void NoItem(int, uint32_t) {}
uint32_t White() { return 0xFFFFFF; }

EffectLinks Defaults() { return {Yes, NoFlag, Zero, Yes, NoItem, White}; }
}  // namespace

EffectLinks g_EffectLinks = Defaults();

void ResetEffectLinks() { g_EffectLinks = Defaults(); }
