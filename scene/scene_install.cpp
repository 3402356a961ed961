/*
 * Connects the scene to the game object, gives the overlay a pointer to the live skip-effects
 * flag, and runs the part installers.
 */
#include "scene/scene_install.h"

#include "app/game_calls.h"
#include "app/system_init.h"
#include "scene/frame_link.h"
#include "scene/game_scene.h"
#include "scene/scene_commands.h"
#include "scene/scene_tables.h"
#include "scene/text_install.h"

void InstallSceneCalls() {
  g_GameCalls.scene = &g_cGameScene;
  g_cOverlay.m_pbSkipEffects = &g_bSkipEffects;
  InstallSceneCommands();
  InstallSceneFrame();
  InstallTextCalls();
}
