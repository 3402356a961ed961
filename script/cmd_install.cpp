// The handlers of the interpreter's own commands in the handler table. They are installed
// before the first statement runs (the executor's file installs them as the program starts).
#include "script/command_table.h"
#include "script/commands.h"
#include "script/scr_exec.h"

void ScrInstallCommandHandlers() {
  struct Entry {
    int id;
    ScrCommandHandler handler;
  };
  static const Entry kEntries[] = {
      {1, Cmd_debug},        {2, Cmd_def},          {3, Cmd_var},          {4, Cmd_array},
      {5, Cmd_que},          {6, Cmd_stack},        {7, Cmd_pool},         {8, Cmd_enque},
      {9, Cmd_deque},        {10, Cmd_push},        {11, Cmd_pop},         {16, Cmd_global},
      {128, Cmd_title},      {129, Cmd_memo},       {132, Cmd_mode},       {136, Cmd_exit},
      {137, Cmd_pause},      {138, Cmd_wait},       {141, Cmd_backtitle},  {142, Cmd_float},
      {143, Cmd_fnt},        {146, Cmd_saveenable}, {147, Cmd_savedisable}, {148, Cmd_loadenable},
      {149, Cmd_loaddisable}, {150, Cmd_skipenable}, {151, Cmd_skipdisable}, {152, Cmd_max},
      {153, Cmd_min},        {154, Cmd_num},        {155, Cmd_str},        {156, Cmd_rand},
      {157, Cmd_clrbacklog}, {209, Cmd_readal},
  };
  for (const Entry& e : kEntries) g_apfnCommandHandlers[e.id] = e.handler;
}
