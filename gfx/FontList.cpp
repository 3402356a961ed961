/*
 * Fills a fixed table of zeroed heap buffers with font face names handed to a callback by the
 * Windows font enumeration, then answers lookups by name or index. The count marks the valid
 * entries and is also the callback's write position, so it must be 0 before enumeration starts.
 */
#include "gfx/FontList.h"

#include <cstdlib>
#include <cstring>

#include "platform/cp932.h"

char* g_apszFontFace[kFontFaceSlots];
int g_nFontFaceCount = 0;

void FontListBuild() {
  // Frees the buffers of an earlier build, which the loop below would otherwise leak.
  FontListFree();
  for (char*& p : g_apszFontFace) p = static_cast<char*>(std::calloc(kFontFaceBufferSize, 1));
  g_nFontFaceCount = 0;
  plat::LOGFONTA lf = {};
  lf.lfCharSet = plat::SHIFTJIS_CHARSET;
  plat::HDC dc = plat::CreateCompatibleDC(nullptr);
  plat::EnumFontFamiliesExA(dc, &lf, FontEnumProc, reinterpret_cast<plat::LPARAM>(g_apszFontFace), 0);
  plat::DeleteDC(dc);
}

void FontListFree() {
  for (char*& p : g_apszFontFace) {
    std::free(p);
    p = nullptr;
  }
  g_nFontFaceCount = 0;
}

int FontEnumProc(const plat::ENUMLOGFONTEXA* elf, const plat::TEXTMETRICA*, plat::DWORD fontType, plat::LPARAM table) {
  const plat::LOGFONTA& lf = elf->elfLogFont;
  // Returning 1 keeps the enumeration going; a leading '@' marks the vertical-writing variant of a
  // face.
  if (!(fontType & plat::TRUETYPE_FONTTYPE) || lf.lfCharSet != plat::SHIFTJIS_CHARSET || lf.lfFaceName[0] == '@') return 1;
  // メイリオ is proportional, so the pitch test alone would drop it.
  if (!(lf.lfPitchAndFamily & plat::FIXED_PITCH) && plat::CompareNoCase(lf.lfFaceName, "メイリオ") != 0) return 1;
  auto** faces = reinterpret_cast<char**>(table);
  char* slot = faces[g_nFontFaceCount];
  // The count stays put here, so later faces meet the same null slot and are skipped too.
  if (!slot) return 1;
  // At most 31 bytes, as a face name is: FontListGet's callers give a face-name buffer.
  plat::CopyCut(slot, plat::LF_FACESIZE, std::string_view(lf.lfFaceName, strnlen(lf.lfFaceName, plat::LF_FACESIZE)));
  // The last buffer takes every face past the 4095th without counting it.
  if (g_nFontFaceCount < kFontFaceSlots - 1) ++g_nFontFaceCount;
  return 1;
}

int FontListFind(const char* face) {
  for (int i = 0; i < g_nFontFaceCount; ++i)
    if (g_apszFontFace[i] && std::strcmp(g_apszFontFace[i], face) == 0) return i;
  return -1;
}

int FontListGet(int index, char* out) {
  if (index < 0 || index >= g_nFontFaceCount || !g_apszFontFace[index]) return 0;
  std::strcpy(out, g_apszFontFace[index]);
  return 1;
}
