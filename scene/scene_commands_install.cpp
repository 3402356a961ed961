#include "scene/scene_commands.h"

void InstallSceneCommands() {}
