#pragma once
// The input method in the IMM32 shape. A window's IME is on or off (WINNLSEnableIME); text
// input and composition (SDL text editing) run while the focused window has it on. A
// composition reaches the focused window as WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION and
// WM_IME_ENDCOMPOSITION; the committed text then arrives as WM_CHAR bytes (CP932).
#include "platform/font.h"
#include "platform/win32.h"

namespace plat {

using HIMC = Window*;
constexpr WPARAM IMN_OPENSTATUSWINDOW = 0x0002;

// The previous state. Windows start with the IME on.
BOOL WINNLSEnableIME(HWND hwnd, BOOL enable);
BOOL IsImeEnabled(HWND hwnd);
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC imc);
BOOL ImmSetOpenStatus(HIMC imc, BOOL open);
BOOL ImmGetOpenStatus(HIMC imc);
BOOL ImmSetCompositionFontA(HIMC imc, const LOGFONTA* font);
// Text input follows the focus: on while the focused window's IME is on and open.
void UpdateTextInput();
void ResetIme();  // the layer's reset
// While a composition runs the input method has the keys: the back ends post them to the
// focused window as VK_PROCESSKEY, as the desktop the program was written for does.
constexpr UINT VK_PROCESSKEY = 0xE5;
void SetComposing(bool composing);
bool Composing();
UINT ImeProcessKey(UINT vk);

namespace headless {
// A composition in the focused window: start (when none runs) and the text so far; then its end.
void Compose(const char* utf8);
void EndComposition();
bool TextInputActive();
}  // namespace headless

}  // namespace plat
