#include "scene/scene_install.h"

void InstallSceneCalls() {}
