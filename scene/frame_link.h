#pragma once
// The frame's part of the scene installer: the interpreter's scene calls, the effect commands,
// and the animation step, the window frame under a rectangle and the effect setter in
// g_SceneLinks.
void InstallSceneFrame();
