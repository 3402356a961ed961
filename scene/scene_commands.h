#pragma once
// The scene-table commands (Cmd_spr, Cmd_wnd, ... of script/commands.h) and their installation
// into the handler table.
void InstallSceneCommands();
