#pragma once
// The installed faces the text renderer can use, listed once at start for the settings screen:
// Japanese outline faces of fixed pitch, and "メイリオ".
#include "platform/font.h"

constexpr int kFontFaceSlots = 4096;
constexpr int kFontFaceBufferSize = 256;

extern char* g_apszFontFace[kFontFaceSlots];
extern int g_nFontFaceCount;

void FontListBuild();
void FontListFree();  // the teardown's release of the buffers
int FontEnumProc(const plat::ENUMLOGFONTEXA* elf, const plat::TEXTMETRICA* tm, plat::DWORD fontType, plat::LPARAM table);
// Index of the first listed face equal to the name (case-sensitive), -1 when none.
int FontListFind(const char* face);
// 1 and the name copied (with its NUL) into out, 0 when the index is outside the list.
int FontListGet(int index, char* out);
