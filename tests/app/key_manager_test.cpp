/*
 * Feeds simulated keys, buttons and cursor positions to CKeyManager and checks what its masks
 * report. The fixture makes a window, initialises the manager and sets its click area; a test then
 * changes the input and asks IsPressed, which answers from the state at that moment. Two things
 * outlast a query: the latch, which holds the cursor position of a click, and the wheel value,
 * which stays until the caller clears it. The last tests cover Init and Release with the global
 * DirectInput reference count.
 */
#include <gtest/gtest.h>

#include "app/CKeyManager.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "tests/app/input_fixture.h"

namespace {

using namespace plat;

class KeyManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    hwnd = zor_test::MakeInputWindow();
    ASSERT_EQ(km.Init(hwnd), 1);
    km.m_nAreaW = 1280;
    km.m_nAreaH = 720;
    // The cursor starts in the middle of the area, because a left click outside it would not count
    // as a decide.
    zor_test::PutCursorInClient(hwnd, 640, 360);
  }
  HWND hwnd = nullptr;
  CKeyManager km;
};

struct Source {
  int mask;
  int dik;     // 0: a mouse button
  int button;  // used when dik is 0
};

constexpr int kAllMasks[] = {KM_DECIDE, KM_CANCEL, KM_UP,       KM_DOWN, KM_LEFT, KM_RIGHT, KM_SHIFT,
                             KM_CTRL,   KM_PAGEUP, KM_PAGEDOWN, KM_HOME, KM_END,  KM_WHEEL, KM_Z,
                             KM_X,      KM_C,      KM_V};

TEST_F(KeyManagerTest, EveryMaskFromEachOfItsKeysAndButtonsAndNoOther) {
  const Source sources[] = {
      {KM_DECIDE, DIK_RETURN, 0},   {KM_DECIDE, DIK_NUMPADENTER, 0}, {KM_DECIDE, 0, 0},
      {KM_CANCEL, DIK_SPACE, 0},    {KM_CANCEL, 0, 1},               {KM_UP, DIK_UP, 0},
      {KM_UP, DIK_NUMPAD8, 0},      {KM_DOWN, DIK_DOWN, 0},          {KM_DOWN, DIK_NUMPAD2, 0},
      {KM_LEFT, DIK_LEFT, 0},       {KM_LEFT, DIK_NUMPAD4, 0},       {KM_RIGHT, DIK_RIGHT, 0},
      {KM_RIGHT, DIK_NUMPAD6, 0},   {KM_SHIFT, DIK_RSHIFT, 0},       {KM_SHIFT, DIK_LSHIFT, 0},
      {KM_CTRL, DIK_RCONTROL, 0},   {KM_CTRL, DIK_LCONTROL, 0},      {KM_PAGEUP, DIK_PRIOR, 0},
      {KM_PAGEDOWN, DIK_NEXT, 0},   {KM_HOME, DIK_HOME, 0},          {KM_END, DIK_END, 0},
      {KM_Z, DIK_Z, 0},             {KM_X, DIK_X, 0},                {KM_C, DIK_C, 0},
      {KM_V, DIK_V, 0},
  };
  for (const Source& s : sources) {
    if (s.dik)
      input::SetKey(s.dik, true);
    else
      input::SetButton(s.button, true);
    // Each source is tried against the whole list of masks, so a key that sets a second mask by
    // mistake is caught too. KM_WHEEL has no source in the table and must stay 0 throughout.
    for (int m : kAllMasks) EXPECT_EQ(km.IsPressed(m), m == s.mask ? 1 : 0) << "dik " << s.dik << " mask " << m;
    if (s.dik)
      input::SetKey(s.dik, false);
    else
      input::SetButton(s.button, false);
    EXPECT_EQ(km.IsPressed(s.mask), 0);
  }
  // The middle button and keys outside the table make nothing.
  input::SetButton(2, true);
  input::SetKey(DIK_ESCAPE, true);
  for (int m : kAllMasks) EXPECT_EQ(km.IsPressed(m), 0);
}

TEST_F(KeyManagerTest, CombinationsAndUnknownMasksAreNeverPressed) {
  input::SetKey(DIK_RETURN, true);
  input::SetKey(DIK_SPACE, true);
  EXPECT_EQ(km.IsPressed(KM_DECIDE), 1);
  EXPECT_EQ(km.IsPressed(KM_CANCEL), 1);
  // A mask is compared as a whole, not bit by bit: both keys are down, yet their combination is
  // not pressed. Code that accepts either key has to ask twice.
  EXPECT_EQ(km.IsPressed(KM_DECIDE | KM_CANCEL), 0);
  EXPECT_EQ(km.IsPressed(0), 0);
  EXPECT_EQ(km.IsPressed(0x2000), 0);
}

TEST_F(KeyManagerTest, TheLatchKeepsTheCursorWhereTheButtonWentDown) {
  zor_test::PutCursorInClient(hwnd, 100, 200);
  input::SetButton(0, true);
  // The preset of -1 shows that the query really wrote the position.
  POINT p{-1, -1};
  EXPECT_EQ(km.IsPressed(KM_DECIDE, &p), 1);
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(p.y, 200);
  zor_test::PutCursorInClient(hwnd, 700, 500);
  EXPECT_EQ(km.IsPressed(KM_UP, &p), 0);  // any test while latched reports the old place
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(km.IsPressed(KM_DECIDE, &p), 1);
  EXPECT_EQ(p.y, 200);
  input::SetButton(0, false);
  // The first query after the release returns 0, still reports 100, and drops the latch. Only the
  // next one reads the live cursor at 700, 500.
  EXPECT_EQ(km.IsPressed(KM_DECIDE, &p), 0);  // the release is still judged at the old place
  EXPECT_EQ(p.x, 100);
  EXPECT_EQ(km.IsPressed(KM_DECIDE, &p), 0);  // unlatched: the cursor moves on
  EXPECT_EQ(p.x, 700);
  EXPECT_EQ(p.y, 500);
}

TEST_F(KeyManagerTest, AClickOutsideTheAreaIsNoDecideButEnterStillIs) {
  input::SetButton(0, true);
  const POINT outside[] = {{-1, 360}, {1281, 360}, {640, -1}, {640, 721}};
  for (POINT o : outside) {
    zor_test::PutCursorInClient(hwnd, o.x, o.y);
    // The button stays down through both loops, so the latch is cleared by hand. Otherwise later
    // queries would be judged at the position latched earlier and not at the new one.
    km.m_bDecideLatch = 0;
    EXPECT_EQ(km.IsPressed(KM_DECIDE), 0) << o.x << "," << o.y;
  }
  const POINT edges[] = {{0, 0}, {1280, 720}};  // both bounds count as inside
  for (POINT e : edges) {
    zor_test::PutCursorInClient(hwnd, e.x, e.y);
    km.m_bDecideLatch = 0;
    EXPECT_EQ(km.IsPressed(KM_DECIDE), 1) << e.x << "," << e.y;
  }
  km.m_bDecideLatch = 0;
  // The left button is still held here, but far outside the area, so the result of 1 can come only
  // from the Enter key.
  zor_test::PutCursorInClient(hwnd, 2000, 2000);
  input::SetKey(DIK_RETURN, true);
  EXPECT_EQ(km.IsPressed(KM_DECIDE), 1);
}

TEST_F(KeyManagerTest, NothingIsPressedWhileTheProgramIsInTheBackground) {
  input::SetKey(DIK_Z, true);
  EXPECT_EQ(km.IsPressed(KM_Z), 1);
  input::SetFocused(false);
  // Pressed again after the focus change, so that the 0 below cannot be explained by the key
  // merely having been let go.
  input::SetKey(DIK_Z, true);
  input::SetButton(0, true);
  EXPECT_EQ(km.IsPressed(KM_Z), 0);
  EXPECT_EQ(km.IsPressed(KM_DECIDE), 0);
  EXPECT_EQ(km.IsKeyDown(DIK_Z), 0);
  input::SetFocused(true);
  input::SetKey(DIK_Z, true);
  EXPECT_EQ(km.IsPressed(KM_Z), 1);  // the device is read again on the next test
}

TEST_F(KeyManagerTest, TheWheelIsKeptUntilClearedAndPassedOn) {
  EXPECT_EQ(km.IsPressed(KM_WHEEL), 0);
  // The result 0 lets the message travel on to later hooks and the default procedure. The high
  // word 0x78 is 120, one notch of the wheel, and m_nWheel keeps the whole parameter, not just
  // that word.
  EXPECT_EQ(km.OnMessage(hwnd, WM_MOUSEWHEEL, 0x780000, 0), 0);
  EXPECT_EQ(km.IsPressed(KM_WHEEL), 1);
  EXPECT_EQ(km.m_nWheel, 0x780000u);
  km.m_nWheel = 0;
  EXPECT_EQ(km.IsPressed(KM_WHEEL), 0);
}

TEST(KeyManagerInit, DeviceFailureShowsItsBoxAndReleaseIsIdempotent) {
  HWND h = zor_test::MakeInputWindow();
  // Empties the list of boxes first, so that the single box counted below belongs to this Init.
  headless::TakeBoxes();
  SetFault(Fault::kInputDevice, true);
  {
    CKeyManager km;
    EXPECT_EQ(km.Init(h), 0);
    auto boxes = headless::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "CKeyManagerクラス");
    EXPECT_EQ(boxes[0].text, "キーボードデバイスの作成に失敗しました。");
    EXPECT_EQ(km.IsKeyDown(DIK_Z), 0);
    // A second Release must not take the shared count below zero.
    km.Release();
    km.Release();
    EXPECT_EQ(g_nDirectInputRefs, 0);
  }
  SetFault(Fault::kInputDevice, false);
  EXPECT_EQ(g_nDirectInputRefs, 0);
  {
    CKeyManager km;
    EXPECT_EQ(km.Init(h), 1);
    EXPECT_EQ(g_nDirectInputRefs, 1);
  }
  // No Release was called in the block above, so the destructor must have given the reference
  // back.
  EXPECT_EQ(g_nDirectInputRefs, 0);
}

TEST(KeyManagerInit, AWindowWithoutInstanceFails) {
  WNDCLASSEX wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "NOINST";
  RegisterClassEx(&wc);
  // The instance argument is null. Init then fails without a message box, unlike the device
  // failure above.
  HWND h = CreateWindowEx(0, "NOINST", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  CKeyManager km;
  EXPECT_EQ(km.Init(h), 0);
  EXPECT_TRUE(headless::TakeBoxes().empty());
}

}  // namespace
