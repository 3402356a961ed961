#pragma once
// What both galleries do beside their grid: the unlock rule, the report of a broken list and the
// voice stopped when a gallery ends.
#include <string>

#include "platform/win32.h"
#include "screens/gallery_list.h"

// A global script variable of that name exists, letters compared without regard to ASCII case;
// its type and value do not matter.
bool GlobalVarExists(const char* name);
// A list file with counts past its end or names outside the picture folder ("... の内容が
// 壊れています"); unreadable: nothing of it could be used.
void ReportBrokenList(plat::HWND owner, const char* name, bool unreadable);
// How many of the list files "<prefix>00.dat" .. "<prefix>09.dat" are there.
int CountGalleryLists(const std::string& exeDir, const char* prefix);
// List file n ("<prefix>NN.dat") read and parsed into *list. An unreadable file says so
// ("<prefix>.datのファイルデータ取得に失敗しました。"); an unusable one or a damaged one is
// reported, a damaged one once a run (its bit in *reported).
bool LoadGalleryList(plat::HWND owner, const std::string& exeDir, const char* prefix, int n,
                     bool (*parse)(const uint8_t*, size_t, GalleryList*), GalleryList* list, int* reported);
// A playing voice marked finished and the voice channel stopped.
void StopScreenVoice();
