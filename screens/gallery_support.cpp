/*
 * Finds, reads and reports the numbered gallery lists, looks up script variables and silences the
 * voice channel. A load builds the file name, fetches the bytes and hands them to the caller's
 * parser; failure at either step shows a message and returns false. A damaged list still loads.
 */
#include "screens/gallery_support.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/game_calls.h"
#include "platform/msgbox.h"
#include "script/named_node.h"
#include "script/script_lists.h"

namespace {
constexpr int kVoiceChannel = 2;

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(const char* a, const char* b) {
  for (; *a && *b; ++a, ++b)
    if (Lower(*a) != Lower(*b)) return false;
  // Both must have ended: "ab" against "abc" stops at NUL and 'c', so a prefix does not match.
  return *a == *b;
}
}  // namespace

bool GlobalVarExists(const char* name) {
  // Otherwise an empty name would match a node whose own name is empty.
  if (!name[0]) return false;
  for (const NamedNode* n = g_pGlobalVars->m_pHead; n; n = n->m_pNext)
    if (SameIgnoringCase(n->m_szName, name)) return true;
  return false;
}

void ReportBrokenList(plat::HWND owner, const char* name, bool unreadable) {
  std::string text = std::string(name) +
                     (unreadable ? " の内容が読めません。" : " の内容が壊れています。読めた部分だけを表示します。");
  plat::MessageBox(owner, text.c_str(), "メッセージ", plat::MB_OK);
}

void StopScreenVoice() {
  if (!g_GameCalls.sound) return;
  if (g_GameCalls.sound->IsChannelLoaded(kVoiceChannel)) g_GameCalls.sound->MarkVoiceFinished();
  g_GameCalls.sound->StopChannel(kVoiceChannel);
}

// Counts files, not the highest number plus one: 00 and 02 alone give 2.
int CountGalleryLists(const std::string& exeDir, const char* prefix) {
  int count = 0;
  char name[32];
  for (int nn = 0; nn < 10; ++nn) {
    std::snprintf(name, sizeof name, "%s%02d.dat", prefix, nn);
    if (GalleryListExists(exeDir, name)) ++count;
  }
  return count;
}

bool LoadGalleryList(plat::HWND owner, const std::string& exeDir, const char* prefix, int n,
                     bool (*parse)(const uint8_t*, size_t, GalleryList*), GalleryList* list, int* reported) {
  char name[32];
  std::snprintf(name, sizeof name, "%s%02d.dat", prefix, n);
  std::vector<uint8_t> bytes;
  if (!ReadGalleryListFile(exeDir, name, &bytes)) {
    const std::string text = std::string(prefix) + ".datのファイルデータ取得に失敗しました。";
    plat::MessageBox(owner, text.c_str(), "メッセージ", plat::MB_OK);
    return false;
  }
  // An empty loose or archived file can get this far; both list parsers refuse data shorter than
  // their trailer.
  if (!parse(bytes.data(), bytes.size(), list)) {
    ReportBrokenList(owner, name, true);
    return false;
  }
  // Told once a run, not again when the same list is read anew.
  if (list->bDamaged && !(*reported & (1 << n))) {
    *reported |= 1 << n;
    // List 3 owns bit 1 << 3 = 8.
    ReportBrokenList(owner, name, false);
  }
  return true;
}
