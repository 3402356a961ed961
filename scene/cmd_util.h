#pragma once
// Argument reading and messages shared by the scene-table commands.
#include <cstdint>

#include "script/scr_args.h"
#include "script/scr_message.h"

namespace scene_cmd {

inline bool Given(int i) { return g_anArgType[i] != 0; }
inline bool IsInt(int i) { return g_anArgType[i] == '%'; }
inline bool IsStr(int i) { return g_anArgType[i] == '$'; }
// The slot's integer; an argument that is not an integer counts as 0.
inline int32_t IntOr0(int i) { return IsInt(i) ? ScrArgInt(i) : 0; }
// The slot's integer as the handler reads it (an absent argument reads 0).
inline int32_t Int(int i) { return ScrArgInt(i); }
inline const char* Str(int i) { return ScrArgStr(i); }
// Arguments the statement gave (they come first).
int ArgCount();
// A script error box captioned "デバッグ".
void Debug(const char* text);
// The picture name of slot i when it is a string that names a file of the pictures folder;
// otherwise null after a message naming the command.
const char* PictureArg(const char* cmd, int i);
// The same check for a name already known to be a string; false after the message.
bool SafeName(const char* cmd, const char* name);
// A message for an index that lies outside its table (where the command names none of its own).
void IndexMessage(const char* cmd, const char* what, int index);

int16_t ToI16(int v);
uint8_t ToU8(int v);

// The blocking loops' common step: one pumped message; false when the program ends or a wait
// break was asked for.
bool PumpOnce();
bool CtrlPressed();
// Shows the presented frame once (scaled full screen presents here).
void PresentFrame();

}  // namespace scene_cmd
