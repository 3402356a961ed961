/*
 * Writes the handlers of the scene-table commands into the script's handler table, indexed by
 * command id, so a script line with such an id reaches its Cmd_ function.
 */
#include "scene/scene_commands.h"

#include "script/command_table.h"
#include "script/commands.h"

void InstallSceneCommands() {
  struct Entry {
    int id;
    ScrCommandHandler handler;
  };
  // Ids 229 and 231 share Cmd_bgoff. Ids not listed, such as 165 and 166, keep whatever the table
  // already holds.
  static const Entry kEntries[] = {
      {159, Cmd_wbl},       {160, Cmd_wnd},       {161, Cmd_btn},        {162, Cmd_spr},
      {163, Cmd_ch},        {164, Cmd_bg},        {167, Cmd_gg},         {192, Cmd_cls},
      {195, Cmd_fill},      {196, Cmd_mono},      {224, Cmd_wndon},      {225, Cmd_wndoff},
      {226, Cmd_chon},      {227, Cmd_choff},     {228, Cmd_bgon},       {229, Cmd_bgoff},
      {230, Cmd_cgon},      {231, Cmd_bgoff},     {240, Cmd_anmnum},     {241, Cmd_btnset},
      {242, Cmd_btnreset},  {243, Cmd_btnon},     {244, Cmd_btnoff},     {245, Cmd_btnenable},
      {246, Cmd_btndisable}, {247, Cmd_rbtn},     {248, Cmd_ggon},       {249, Cmd_ggoff},
      {250, Cmd_raster},    {251, Cmd_bmp},       {252, Cmd_fall},       {253, Cmd_filter},
  };
  for (const Entry& e : kEntries) g_apfnCommandHandlers[e.id] = e.handler;
}
