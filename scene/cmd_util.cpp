/*
 * Gives the command handlers checked arguments, clamped numbers and the small steps of their
 * blocking loops. PictureArg tests the slot's type and then hands the name to SafeName, so a
 * handler gets an accepted name, or null once the message has been shown. PumpOnce pumps before it
 * looks at the run state and the wait break, so it sees changes made while pumping.
 */
#include "scene/cmd_util.h"

#include <algorithm>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/key_masks.h"
#include "gfx/present_hooks.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"

namespace scene_cmd {

int ArgCount() {
  int n = 0;
  while (n < kArgCount && g_anArgType[n] != 0) ++n;
  return n;
}

void Debug(const char* text) { ScrMessage(kScrCapDebug, "%s", text); }

const char* PictureArg(const char* cmd, int i) {
  if (!IsStr(i)) {
    ScrMessage(kScrCapDebug, "%s コマンドの第%d引数には画像名の文字列を渡してください。", cmd, i + 1);
    return nullptr;
  }
  const char* name = Str(i);
  return SafeName(cmd, name) ? name : nullptr;
}

bool SafeName(const char* cmd, const char* name) {
  if (IsSafePictureName(name)) return true;
  ScrMessage(kScrCapDebug, "%s コマンドの画像名「%s」は使えません。\n画像フォルダの外を指す名前（..、/、\\、ドライブ）は指定できません。",
             cmd, name);
  return false;
}

void IndexMessage(const char* cmd, const char* what, int index) {
  ScrMessage(kScrCapDebug, "%s コマンドの%s番号 %d はテーブルにありません。", cmd, what, index);
}

// Clamps instead of wrapping: 40000 becomes 32767, where a bare cast would give -25536.
int16_t ToI16(int v) { return static_cast<int16_t>(std::clamp(v, -32768, 32767)); }
uint8_t ToU8(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

bool PumpOnce() {
  if (!g_cApp.PumpFrame()) return false;
  CZorBase* zor = SceneZor();
  if (zor && (zor->m_nRunState == 1 || zor->m_bBreakWait)) return false;
  return true;
}

bool CtrlPressed() { return g_cApp.m_pKeyManager && g_cApp.m_pKeyManager->IsPressed(KM_CTRL); }

void PresentFrame() { PresentDirtyRect(nullptr, nullptr); }

}  // namespace scene_cmd
