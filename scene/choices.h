#pragma once
// The choice list shown in the current window and the button choices of the scene buttons.
#include <cstdint>

struct MessageWindow;

constexpr int kChoiceItems = 15;
constexpr uint32_t kChoiceSilver = 0xC0C0C0;

struct ChoiceItem {
  int16_t x, y;  // relative to the window
  int16_t w, h;
  int32_t reserved[2];  // cleared by the choice statement; nothing reads them
  char text[256];
};

extern ChoiceItem** g_ppChoices;   // kChoiceItems records, then the end mark
extern int32_t g_bChoiceByMouse;   // 1: the highlight follows the cursor

// The choice statement: the items laid out from the window's cursor (a long item takes more
// lines).
void LayoutChoices(MessageWindow* w, const char* const* items, int count);
// Every item of the list drawn into the window: the highlighted one in the text colour, the
// others silver.
void DrawChoices(MessageWindow* w);
// Item i of the list drawn in the current window in the colour, from its own position.
void DrawChoiceItem(int i, uint32_t colour);
// Button choices: mode 1 only updates the pressed look; otherwise a hit button's index goes into
// "reg" and the wait ends. 1 when the look did not change.
int OnButtonChoiceMode(int mode);
// The right click during a button choice: 1 when the cancel value was taken.
int CancelButtonChoiceResult();
