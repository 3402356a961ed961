#pragma once
// save\global.dat: the global script variables g_pGlobalVars between runs. Records one after
// another, then the end word 'R', 'F', 0, 0. A record is the name (each byte and then the
// terminator shifted by kGlobalNameShift, zero bytes to (n + 5) / 4 words), a type word (the
// type character sign-extended), and the value: 4 bytes for '%' and '!', a padded string for
// '$', nothing for any other type. Little-endian words throughout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/named_node.h"

// The name shift. A name is the script's token text: ASCII letters, digits, '_' and two-byte
// CP932 characters, so its bytes are never 0x7F (no trail byte is), and 0x81 turns no name byte
// into 0. The shifted terminator is 0x81, never 0, so no record can start with the end word's
// 'R', 'F', 0.
constexpr uint8_t kGlobalNameShift = 0x81;

// The file image of a list, in list order. A variable whose name holds the byte that the shift
// would turn into the terminator (malformed text only) is left out: it would break every record
// after it.
std::vector<uint8_t> BuildGlobalVarsImage(const NamedList* list);
// Appends the records of a file's bytes to the list, all of them or, when the bytes break
// anywhere before the end word (a cut record, a name without its terminator, with a zero byte
// before it or longer than a node holds, a string without its NUL), none; false then.
bool ParseGlobalVarsImage(const uint8_t* data, size_t size, NamedList* list);

// Writes the file from g_pGlobalVars; a failure shows "グローバル変数のセーブに失敗しました。"
// captioned "確認" and keeps the old file. 1/0.
int SaveGlobalVars();
// Rebuilds g_pGlobalVars from the file. A missing file is created as the end word alone and the
// list keeps what it held. A file that cannot be read or is damaged shows
// "グローバル変数のロードに失敗しました。" captioned "エラー", leaves the list as it was and is
// moved aside as global.dat.bad before anything writes the file again (when it cannot be moved,
// this run writes no global.dat). 1/0.
int LoadGlobalVars();
