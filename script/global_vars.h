#pragma once
// The global script variables g_pGlobalVars and their file save\global.dat: records of a name
// (each byte, the terminator included, shifted by kGlobalNameShift, then zero bytes to whole
// words: (n + 5) / 4 words), a type word (the type character sign-extended), the value (4 bytes
// for '%' and '!', a NUL-terminated string zero-filled to whole words for '$', nothing for other
// types), and the end word 'R', 'F', 0, 0. Little-endian 32-bit words throughout.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "script/named_node.h"

// The name substitution: a fixed shift of every byte value, undone by the reader.
constexpr uint8_t kGlobalNameShift = 0x4F;
// The writer's image holds at most 64 KB.
constexpr size_t kGlobalImageMax = 65536;

// The file image of a list; false (image cleared) when it does not fit kGlobalImageMax.
bool BuildGlobalVarsImage(const NamedList* list, std::vector<uint8_t>* image);
// Appends the records of an image to the list. Reading is bounded by the data: it stops at the
// end word, and false means the image ended or broke before it (the records read so far stay).
bool ParseGlobalVarsImage(const uint8_t* data, size_t size, NamedList* list);

// Writes save\global.dat from g_pGlobalVars through the layer's safe writer. A failure (the old
// file stays whole) shows "グローバル変数のセーブに失敗しました。" captioned "確認". Returns 1/0.
int SaveGlobalVars();
// Rebuilds g_pGlobalVars from save\global.dat. A missing file is created as the end word alone
// and the list keeps what it held; a file that cannot be read, or is damaged, shows
// "グローバル変数のロードに失敗しました。" captioned "エラー" (a damaged file keeps the records
// before the damage). Returns 1/0.
int LoadGlobalVars();
