/*
 * Holds one shared record of keys, buttons, cursor and focus, filled by the input functions and
 * read back through the two Read calls. One mutex guards the key and button arrays, while the
 * cursor and the focus flag are atomics. Losing the focus both hides the arrays from readers and
 * wipes them.
 */
#include "platform/input.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "platform/fault.h"

namespace plat {

namespace {
std::mutex g_mutex;
BYTE g_keys[256];
BYTE g_buttons[4];
std::atomic<int> g_cx{0}, g_cy{0};
std::atomic<bool> g_focused{true};
}  // namespace

bool OpenKeyboardDevice() { return !FaultActive(Fault::kInputDevice); }
bool OpenMouseDevice() { return !FaultActive(Fault::kInputDevice); }

bool ReadKeyboardState(BYTE state[256]) {
  std::lock_guard<std::mutex> lk(g_mutex);
  // The buffer is zeroed as well, so a caller that ignores the result sees no key held rather than
  // stale bytes.
  if (!g_focused.load()) {
    std::memset(state, 0, 256);
    return false;
  }
  std::memcpy(state, g_keys, 256);
  return true;
}

bool ReadMouseButtons(BYTE buttons[4]) {
  std::lock_guard<std::mutex> lk(g_mutex);
  if (!g_focused.load()) {
    std::memset(buttons, 0, 4);
    return false;
  }
  std::memcpy(buttons, g_buttons, 4);
  return true;
}

namespace input {

void SetKey(int dik, bool down) {
  // Codes outside the table are dropped, since they would index past its 256 entries.
  if (dik < 0 || dik > 255) return;
  std::lock_guard<std::mutex> lk(g_mutex);
  g_keys[dik] = down ? 0x80 : 0;
}

void SetButton(int button, bool down) {
  if (button < 0 || button > 3) return;
  std::lock_guard<std::mutex> lk(g_mutex);
  g_buttons[button] = down ? 0x80 : 0;
}

void SetCursorScreen(int x, int y) {
  g_cx = x;
  g_cy = y;
}

void GetCursorScreen(int* x, int* y) {
  *x = g_cx.load();
  *y = g_cy.load();
}

void SetFocused(bool focused) {
  // The flag drops before the wipe, so a read that gets the lock in between already reports
  // nothing held.
  g_focused = focused;
  if (!focused) {
    // Keys released while away are never seen: start clean when the focus comes back.
    std::lock_guard<std::mutex> lk(g_mutex);
    std::memset(g_keys, 0, sizeof g_keys);
    std::memset(g_buttons, 0, sizeof g_buttons);
  }
}

bool Focused() { return g_focused.load(); }

void Clear() {
  std::lock_guard<std::mutex> lk(g_mutex);
  std::memset(g_keys, 0, sizeof g_keys);
  std::memset(g_buttons, 0, sizeof g_buttons);
  g_cx = 0;
  g_cy = 0;
  // Focus is left on, so reads return live keys without waiting for a focus event.
  g_focused = true;
}

UINT VirtualKeyOf(int dik) {
  // The digit row runs 1 to 9 and then 0, so DIK_1 + 4 gives '5' and zero needs its own test.
  if (dik >= DIK_1 && dik <= DIK_1 + 8) return '1' + static_cast<UINT>(dik - DIK_1);
  if (dik == DIK_0) return '0';
  if (dik >= DIK_F1 && dik <= DIK_F1 + 9) return 0x70 + static_cast<UINT>(dik - DIK_F1);
  // Each string follows scan code order and is as long as its range: 0x12 is index 2, 'E'.
  static const char kRowQ[] = "QWERTYUIOP";   // 0x10..0x19
  static const char kRowA[] = "ASDFGHJKL";    // 0x1E..0x26
  static const char kRowZ[] = "ZXCVBNM";      // 0x2C..0x32
  if (dik >= 0x10 && dik <= 0x19) return static_cast<UINT>(kRowQ[dik - 0x10]);
  if (dik >= 0x1E && dik <= 0x26) return static_cast<UINT>(kRowA[dik - 0x1E]);
  if (dik >= 0x2C && dik <= 0x32) return static_cast<UINT>(kRowZ[dik - 0x2C]);
  // Left and right modifiers share one code, and the keypad digits listed act as navigation keys,
  // as with Num Lock off. Codes without a case fall through to 0.
  switch (dik) {
    case DIK_ESCAPE: return VK_ESCAPE;
    case DIK_BACK: return VK_BACK;
    case DIK_TAB: return VK_TAB;
    case DIK_RETURN: case DIK_NUMPADENTER: return VK_RETURN;
    case DIK_LCONTROL: case DIK_RCONTROL: return VK_CONTROL;
    case DIK_LSHIFT: case DIK_RSHIFT: return VK_SHIFT;
    case DIK_LMENU: case DIK_RMENU: return VK_MENU;
    case DIK_SPACE: return VK_SPACE;
    case DIK_HOME: case DIK_NUMPAD7: return VK_HOME;
    case DIK_UP: case DIK_NUMPAD8: return VK_UP;
    case DIK_PRIOR: case DIK_NUMPAD9: return VK_PRIOR;
    case DIK_LEFT: case DIK_NUMPAD4: return VK_LEFT;
    case DIK_RIGHT: case DIK_NUMPAD6: return VK_RIGHT;
    case DIK_END: case DIK_NUMPAD1: return VK_END;
    case DIK_DOWN: case DIK_NUMPAD2: return VK_DOWN;
    case DIK_NEXT: case DIK_NUMPAD3: return VK_NEXT;
    case DIK_DELETE: return VK_DELETE;
  }
  return 0;
}

}  // namespace input
}  // namespace plat
