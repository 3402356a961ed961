#pragma once
// The scene runtime's installer, called once by the program root before the game object starts:
// the game object's scene calls and the scene commands in the handler table.
void InstallSceneCalls();
