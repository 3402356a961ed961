#include "platform/ime.h"

#include <map>

#include "platform/window.h"
#include "platform/window_model.h"

namespace plat {

namespace {

struct ImeState {
  bool enabled = true;
  bool open = false;
};
std::map<HWND, ImeState> g_ime;  // main thread
int g_textInput = -1;  // unknown until the first update, which always reaches the back end
bool g_composing = false;

}  // namespace

BOOL WINNLSEnableIME(HWND h, BOOL enable) {
  if (!IsWindow(h)) return 0;
  BOOL was = g_ime[h].enabled;
  g_ime[h].enabled = enable != 0;
  UpdateTextInput();
  return was;
}

BOOL IsImeEnabled(HWND h) {
  auto it = g_ime.find(h);
  return IsWindow(h) && (it == g_ime.end() || it->second.enabled) ? 1 : 0;
}

HIMC ImmGetContext(HWND h) { return IsWindow(h) ? h : nullptr; }
BOOL ImmReleaseContext(HWND, HIMC) { return 1; }

BOOL ImmSetOpenStatus(HIMC imc, BOOL open) {
  if (!IsWindow(imc)) return 0;
  g_ime[imc].open = open != 0;
  UpdateTextInput();
  return 1;
}

BOOL ImmGetOpenStatus(HIMC imc) {
  auto it = g_ime.find(imc);
  return it != g_ime.end() && it->second.open ? 1 : 0;
}

// The composition font is the desktop's business here: the layer shows compositions in its own.
BOOL ImmSetCompositionFontA(HIMC imc, const LOGFONTA* font) { return IsWindow(imc) && font ? 1 : 0; }

void UpdateTextInput() {
  for (auto it = g_ime.begin(); it != g_ime.end();) it = IsWindow(it->first) ? std::next(it) : g_ime.erase(it);
  HWND f = GetFocus();
  bool on = f && IsImeEnabled(f) && ImmGetOpenStatus(f);
  if (g_textInput == (on ? 1 : 0)) return;
  g_textInput = on ? 1 : 0;
  if (!on) g_composing = false;  // leaving the field ends its composition
  RECT r{0, 0, 0, 0};
  if (f) GetWindowRect(f, &r);
  Backend()->TextInput(on, r);
}

void SetComposing(bool composing) { g_composing = composing; }
bool Composing() { return g_composing; }
UINT ImeProcessKey(UINT vk) {
  bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
  return g_composing && !modifier ? VK_PROCESSKEY : vk;
}

namespace headless {

void Compose(const char* utf8) {
  HWND f = GetFocus();
  if (!f || g_textInput != 1) return;
  if (!g_composing) PostMessage(f, WM_IME_STARTCOMPOSITION, 0, 0);
  g_composing = true;
  (void)utf8;  // the composition string is shown by the desktop's input method, not the field
  PostMessage(f, WM_IME_COMPOSITION, 0, 0);
}

void EndComposition() {
  HWND f = GetFocus();
  if (!f || !g_composing) return;
  g_composing = false;
  PostMessage(f, WM_IME_ENDCOMPOSITION, 0, 0);
}

bool TextInputActive() { return g_textInput == 1; }

}  // namespace headless

void ResetIme() {
  g_ime.clear();
  g_textInput = -1;
  g_composing = false;
}

}  // namespace plat
