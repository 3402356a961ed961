#include "screens/gallery_support.h"

#include <string>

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
  return *a == *b;
}
}  // namespace

bool GlobalVarExists(const char* name) {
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
