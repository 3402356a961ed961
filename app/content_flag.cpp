/*
 * Carries the flag to the menu and the script variable; only exactly 1 counts as on.
 */
#include "app/content_flag.h"

#include <cstdio>

#include "platform/menu.h"
#include "script/cmd_vars.h"

void SyncContentFlag(plat::HMENU menu, int bNudePatch) {
  plat::CheckMenuItem(menu, 33003, bNudePatch == 1 ? plat::MF_CHECKED : plat::MF_UNCHECKED);
  char args[32];
  // The doubled percent sign prints one, so flag 1 gives "%Mode01, 1)".
  std::snprintf(args, sizeof args, "%%Mode01, %d)", bNudePatch == 1 ? 1 : 0);  // the text after "global("
  DeclareGlobalVar(args);
}

void ToggleContentFlag(plat::HMENU menu, int* bNudePatch, int* setting) {
  *bNudePatch = 1 - *bNudePatch;
  *setting = *bNudePatch == 1 ? 1 : 0;
  SyncContentFlag(menu, *bNudePatch);
}
