#pragma once
// What the effect runners call in the parts of the scene runtime that own the text and the
// choices: the backlog line, the text-continues flag, the text speed and the choice items. Each
// owner sets its members from InstallSceneCalls; until then the defaults answer as a scene with
// no text and no choices would. Members are never null: ResetEffectLinks puts the defaults back.
#include <cstdint>

struct EffectLinks {
  // g_pLogLine is empty (nothing of the page has been put out).
  int (*LogLineEmpty)();
  // g_bTextContinues := flag (the post-load cross-fade restores it).
  void (*SetTextContinues)(int flag);
  // g_nTextSpeed: 0..3, 3 the page at once.
  int (*TextSpeed)();
  // g_bChoiceByMouse: 1 when the highlight follows the cursor.
  int (*ChoiceByMouse)();
  // Choice item i drawn with DrawMessageString from its own position in the colour (0x00BBGGRR).
  void (*DrawChoiceItem)(int i, uint32_t colour);
  // The text colour of the message font.
  uint32_t (*TextColor)();
};

extern EffectLinks g_EffectLinks;
void ResetEffectLinks();
