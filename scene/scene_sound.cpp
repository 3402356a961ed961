/*
 * Keeps one sound pointer that is never null, so callers use it unchecked.
 */
#include "scene/scene_sound.h"

namespace {
SceneSound s_silent;
SceneSound* s_sound = &s_silent;
}  // namespace

SceneSound* GetSceneSound() { return s_sound; }
void SetSceneSound(SceneSound* sound) { s_sound = sound ? sound : &s_silent; }
