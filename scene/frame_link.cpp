/*
 * Connects the frame code to its callers: a single call runs the script-call and effect-command
 * installers, then sets three entries of g_SceneLinks.
 */
#include "scene/frame_link.h"

#include "scene/effect_commands.h"
#include "scene/effect_queue.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "scene/scene_script_calls.h"

namespace {
// p must point to eight readable values.
void SetEffectLink(int code, const int32_t p[8]) { SetEffect(code, p[0], p[1], p[2], p[3], p[4], p[5], p[6], p[7]); }
}  // namespace

void InstallSceneFrame() {
  InstallSceneScriptCalls();
  InstallEffectCommands();
  g_SceneLinks.AnimateScene = AnimateScene;
  g_SceneLinks.RestoreWindowRect = RestoreWindowRect;
  g_SceneLinks.SetEffect = SetEffectLink;
}
