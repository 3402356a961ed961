/*
 * Answers whether a logical input is pressed by reading the devices at the moment of the call.
 * Init opens keyboard and mouse and takes a share in the input object, which Release gives back.
 * IsPressed refreshes the cursor, looks the mask up in the key table, falls back to the mouse
 * buttons for decide and cancel, and latches those two. The wheel is the exception: it arrives as
 * a message through OnMessage.
 */
#include "app/CKeyManager.h"

#include "app/object_faults.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"

int g_nDirectInputRefs = 0;

namespace {
constexpr const char* kCaption = "CKeyManagerクラス";

// The scan codes of each logical input, in the order they are tested (0 ends a row).
struct KeyRow {
  int mask;
  // The loop in IsPressed stops at the first 0, so a code placed after one would never be tested.
  int keys[3];
};
constexpr KeyRow kKeyTable[] = {
    {KM_DECIDE, {plat::DIK_RETURN, plat::DIK_NUMPADENTER, 0}},
    {KM_CANCEL, {plat::DIK_SPACE, 0, 0}},
    {KM_UP, {plat::DIK_UP, plat::DIK_NUMPAD8, 0}},
    {KM_DOWN, {plat::DIK_DOWN, plat::DIK_NUMPAD2, 0}},
    {KM_LEFT, {plat::DIK_LEFT, plat::DIK_NUMPAD4, 0}},
    {KM_RIGHT, {plat::DIK_RIGHT, plat::DIK_NUMPAD6, 0}},
    {KM_SHIFT, {plat::DIK_RSHIFT, plat::DIK_LSHIFT, 0}},
    {KM_CTRL, {plat::DIK_RCONTROL, plat::DIK_LCONTROL, 0}},
    {KM_PAGEUP, {plat::DIK_PRIOR, 0, 0}},
    {KM_PAGEDOWN, {plat::DIK_NEXT, 0, 0}},
    {KM_HOME, {plat::DIK_HOME, 0, 0}},
    {KM_END, {plat::DIK_END, 0, 0}},
    {KM_Z, {plat::DIK_Z, 0, 0}},
    {KM_X, {plat::DIK_X, 0, 0}},
    {KM_C, {plat::DIK_C, 0, 0}},
    {KM_V, {plat::DIK_V, 0, 0}},
};

// Compares the whole mask and not single bits, so a combination of two masks finds no row and
// IsPressed returns 0 for it.
const KeyRow* FindRow(int mask) {
  for (const KeyRow& row : kKeyTable)
    if (row.mask == mask) return &row;
  return nullptr;
}
}  // namespace

CKeyManager::~CKeyManager() { Release(); }

int CKeyManager::Init(plat::HWND hWnd) {
  m_hWnd = hWnd;
  // Set before Start, because the glide thread converts coordinates with this handle.
  m_cMouse.m_hWnd = hWnd;
  m_cMouse.Start();  // a glide thread that cannot start only loses the glide
  m_hInstance = reinterpret_cast<plat::HINSTANCE>(plat::GetWindowLongPtr(hWnd, plat::GWL_HINSTANCE));
  if (!m_hInstance) return 0;
  // Keeps a repeated Init from counting the same manager twice.
  if (!m_bHoldsInput) {
    // The layer's shared input object always exists; a test may ask for its failure.
    if (ObjectFaultActive(AppObject::kInputObject)) {
      plat::MessageBox(hWnd, "Direct Input Class の作成に失敗しました。", kCaption, plat::MB_OK);
      return 0;
    }
    ++g_nDirectInputRefs;
    m_bHoldsInput = 1;
  }
  if (!plat::OpenKeyboardDevice()) {
    plat::MessageBox(hWnd, "キーボードデバイスの作成に失敗しました。", kCaption, plat::MB_OK);
    return 0;
  }
  // Set only once the device is open; IsKeyDown returns 0 without it. It stays set if the mouse
  // fails below, until Release clears it.
  m_bKeyboard = 1;
  if (!plat::OpenMouseDevice() || ObjectFaultActive(AppObject::kMouseDevice)) {
    plat::MessageBox(hWnd, "マウスデバイスの作成に失敗しました。", kCaption, plat::MB_OK);
    return 0;
  }
  m_bMouse = 1;
  plat::POINT p{0, 0};
  plat::GetCursorPos(&p);
  plat::ScreenToClient(hWnd, &p);
  m_ptCursor = p;
  return 1;
}

void CKeyManager::Release() {
  m_bKeyboard = 0;
  m_bMouse = 0;
  if (m_bHoldsInput) {
    // Clearing the flag first lets a second Release, such as the destructor's, leave the count
    // alone.
    m_bHoldsInput = 0;
    if (g_nDirectInputRefs > 0) --g_nDirectInputRefs;
  }
}

void CKeyManager::RefreshCursor() {
  if (m_bDecideLatch || m_bCancelLatch) return;
  plat::POINT p{0, 0};
  // If the position cannot be read, the last known one stays in use.
  if (!plat::GetCursorPos(&p)) return;
  plat::ScreenToClient(m_cMouse.m_hWnd, &p);
  m_ptCursor = p;
}

int CKeyManager::IsKeyDown(int dik) {
  if (!m_bKeyboard || dik < 0 || dik > 255) return 0;
  plat::BYTE state[256];
  if (!plat::ReadKeyboardState(state)) return 0;
  // DirectInput marks a pressed key or button with the high bit of its byte.
  return (state[dik] & 0x80) ? 1 : 0;
}

int CKeyManager::IsMouseButtonDown(int button) {
  if (!m_bMouse || button < 0 || button > 1) return 0;
  plat::BYTE buttons[4];
  if (!plat::ReadMouseButtons(buttons)) return 0;
  if (!(buttons[button] & 0x80)) return 0;
  // Uses the position stored by RefreshCursor, not a fresh one. While the area's size is still 0 x
  // 0, only a cursor at exactly (0, 0) passes.
  return m_ptCursor.x >= 0 && m_ptCursor.x <= m_nAreaW && m_ptCursor.y >= 0 && m_ptCursor.y <= m_nAreaH;
}

int CKeyManager::IsPressed(int mask, plat::POINT* out) {
  // Runs before the latches change below, so it follows the result of the previous calls. If a
  // decide click is first seen at (100, 50), the position stays there while later calls still find
  // it held; the call that finds it released clears the latch, and the one after that moves the
  // cursor again.
  RefreshCursor();
  int result = 0;
  if (mask == KM_WHEEL) {
    // Reading does not clear the value, so the wheel is reported again until m_nWheel is set back
    // to 0.
    result = m_nWheel != 0;
  } else if (const KeyRow* row = FindRow(mask)) {
    for (int dik : row->keys) {
      if (!dik) break;
      if (IsKeyDown(dik)) {
        result = 1;
        break;
      }
    }
    if (!result && mask == KM_DECIDE) result = IsMouseButtonDown(0);
    if (!result && mask == KM_CANCEL) result = IsMouseButtonDown(1);
  }
  // Only asking for the same mask again updates its latch here, so a caller that stops polling
  // during a press leaves the cursor frozen.
  if (mask == KM_DECIDE) m_bDecideLatch = result;
  if (mask == KM_CANCEL) m_bCancelLatch = result;
  if (out) *out = m_ptCursor;
  return result;
}

plat::LRESULT CKeyManager::OnMessage(plat::HWND, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
  if (msg == plat::WM_MOUSEWHEEL) m_nWheel = wParam;
  return 0;
}
