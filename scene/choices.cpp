// The choice list of a choice statement and the button choices of the scene buttons.
#include "scene/choices.h"

#include <algorithm>
#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "base/CCriticalSection.h"
#include "gfx/present_hooks.h"
#include "scene/backlog.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/message_window.h"
#include "scene/scene_seams.h"
#include "scene/scene_sound.h"
#include "scene/scene_tables.h"
#include "scene/text_script_calls.h"
#include "scene/text_breaks.h"
#include "scene/text_settings.h"
#include "script/script_context.h"

namespace {

// Runs two kinds of choice: a text list in a message window and picture buttons on the scene.
// LayoutChoices fills the fixed records in s_items, DrawChoices paints them, and
// RedrawChoiceHighlight moves the highlight kept in g_nChoiceCur. OnChoiceSelected accepts the
// highlighted item if the cursor is on it. Button choices go through OnButtonChoiceMode or the
// cancel value instead. An accepted choice of either kind puts its result in the script register
// and sets g_nPendState to PND_NONE to end the wait.
ChoiceItem s_items[kChoiceItems];
// Listed by hand, so it has to change together with kChoiceItems: a larger count alone would leave
// null slots after the end mark.
ChoiceItem* s_table[kChoiceItems + 1] = {
    &s_items[0], &s_items[1], &s_items[2],  &s_items[3],  &s_items[4],  &s_items[5],  &s_items[6], &s_items[7],
    &s_items[8], &s_items[9], &s_items[10], &s_items[11], &s_items[12], &s_items[13], &s_items[14],
    SceneTableEnd<ChoiceItem>()};

// Both edges count, which fits the inclusive ends of ScreenRectOf: an item at x 10 with width 100
// covers 10 to 109.
bool Inside(const plat::POINT& p, const SceneRect& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The item's rectangle on the screen (ends inclusive).
SceneRect ScreenRectOf(const MessageWindow* w, const ChoiceItem& c) {
  return {w->m_nX + c.x, w->m_nY + c.y, w->m_nX + c.x + c.w - 1, w->m_nY + c.y + c.h - 1};
}

void DrawItem(MessageWindow* w, int i, uint32_t color) {
  ChoiceItem& c = s_items[i];
  // The text routine draws at the window's cursor, so the item's own position is loaded first;
  // this allows items to be drawn in any order.
  w->m_nCurX = c.x;
  w->m_nCurY = c.y;
  w->m_nColumn = 0;
  const uint32_t saved = g_nTextColor;
  g_nTextColor = color;
  DrawMessageString(c.text, w);
  g_nTextColor = saved;
}

}  // namespace

void DrawChoiceItem(int i, uint32_t colour) {
  MessageWindow* w = CurrentWindow();
  if (w && i >= 0 && i < kChoiceItems) DrawItem(w, i, colour);
}

namespace {

// The item's place: the layers, the frame's part under it, the text in its colour.
void RedrawItem(MessageWindow* w, int i, uint32_t color) {
  const ChoiceItem& c = s_items[i];
  const SceneRect r = ScreenRectOf(w, c);
  const ScreenRect sr{r.left, r.top, r.right, r.bottom};
  PixCopyScreenRect2(&sr, g_pVs4Bits, g_pVs2Bits);
  // The frame is drawn from the item's place inside the frame picture: an item at x 40 in a frame
  // at x 10 starts at picture column 30. An opacity of 50 gives 50 * 255 / 100 = 127.
  if (w->m_Frame.m_pPixels)
    DrawSpriteRect(&w->m_Frame, c.x - w->m_Frame.m_nX, c.y - w->m_Frame.m_nY, c.w, c.h, ScreenPixels(g_pVs4), r.left,
                   r.top, g_nWindowOpacity * 255 / 100);
  w->m_nLine = static_cast<int8_t>(i + 1);
  DrawItem(w, i, color);
  UpdateScreenRect(r.left, r.top, c.w, nullptr, r.left, r.top, c.h);
}

}  // namespace

ChoiceItem** g_ppChoices = s_table;
int32_t g_bChoiceByMouse = 1;
int32_t g_nChoiceCount = 0;
// Index of the highlighted item; -1 means none.
int32_t g_nChoiceCur = -1;

void LayoutChoices(MessageWindow* w, const char* const* items, int count) {
  const int width = CharPitch(w) * w->m_nColumns;
  const int pitch = LinePitch(w);
  // All records are reset, also those past count, so no text of an earlier list remains. The index
  // stays below kChoiceItems, so the division gives 0 and the items form one column: cursor y 20
  // and pitch 30 give 20, 50, 80.
  for (int i = 0; i < kChoiceItems; ++i) {
    ChoiceItem& c = s_items[i];
    c.w = static_cast<int16_t>(width);
    c.h = static_cast<int16_t>(pitch);
    c.x = static_cast<int16_t>(w->m_nCurX + width * (i / kChoiceItems));
    c.y = static_cast<int16_t>(w->m_nCurY + pitch * (i % kChoiceItems));
    c.reserved[0] = c.reserved[1] = 0;
    c.text[0] = '\0';
  }
  count = std::clamp(count, 0, kChoiceItems);
  // A column is one full-width character of two bytes, so 20 columns hold 40 bytes.
  const size_t lineBytes = static_cast<size_t>(2) * w->m_nColumns;
  for (int i = 0; i < count; ++i) {
    ChoiceItem& c = s_items[i];
    const char* t = items[i] ? items[i] : "";
    // At most 255 bytes fit before the terminator; with two-byte characters the copy stops at 254
    // rather than splitting one.
    size_t n = 0;  // whole characters within the record
    while (t[n] != '\0' && n + MsgCharLen(t + n) <= sizeof c.text - 1) n += MsgCharLen(t + n);
    std::memcpy(c.text, t, n);
    c.text[n] = '\0';
    // A window laid out without columns would give items no width that a click could land in:
    // each item is then as wide as its text.
    if (w->m_nColumns == 0) {
      int chars = 0;
      for (size_t k = 0; k < n; k += MsgCharLen(c.text + k)) ++chars;
      // An empty text still gets the width of one character.
      c.w = static_cast<int16_t>(std::max(1, chars) * CharPitch(w));
    }
    // A long item takes more lines: it grows, and the items after it move down.
    if (lineBytes == 0) continue;
    // With 40 bytes a line, 50 bytes add one line and exactly 40 add none. Each added line moves
    // all later items down by one pitch. A zero lineBytes has to be skipped above, or this loop
    // would never advance.
    for (size_t used = lineBytes; used < n; used += lineBytes) {
      c.h = static_cast<int16_t>(c.h + pitch);
      for (int k = i + 1; k < kChoiceItems; ++k) s_items[k].y = static_cast<int16_t>(s_items[k].y + pitch);
    }
  }
  g_nChoiceCount = count;
}

void DrawChoices(MessageWindow* w) {
  if (!w) return;
  if (w->m_nState == kWndHidden) {
    w->m_nState = kWndShown;
    ShowMessageWindow(w, 1);
  }
  w->m_nLine = 0;
  for (int i = 0; i < std::min(g_nChoiceCount, kChoiceItems); ++i) {
    DrawItem(w, i, i == g_nChoiceCur ? g_nTextColor : kChoiceSilver);
    w->m_nLine = static_cast<int8_t>(w->m_nLine + 1);
  }
}

// The rectangle is relative to the window, unlike the one RedrawChoiceHighlight returns, and its
// ends are inclusive. On false, rect is left untouched.
bool ChoiceItemRect(int i, SceneRect* rect) {
  if (i < 0 || i >= std::min(g_nChoiceCount, kChoiceItems) || !rect) return false;
  const ChoiceItem& c = s_items[i];
  *rect = {c.x, c.y, c.x + c.w - 1, c.y + c.h - 1};
  return true;
}

void RedrawChoiceHighlight(int from, int to, SceneRect* newItem) {
  MessageWindow* w = CurrentWindow();
  const int n = std::min(g_nChoiceCount, kChoiceItems);
  if (!w) return;
  CZorBase* zor = g_cApp.m_pZor;
  if (w->m_nState == kWndHidden) {
    w->m_nState = kWndShown;
    ShowMessageWindow(w, 1);
  } else if (zor && zor->m_bWindowsHidden) {
    ShowMessageWindow(w, 1);
  }
  // The old item is drawn first, so when from and to are the same item it ends up highlighted.
  if (from >= 0 && from < n) RedrawItem(w, from, kChoiceSilver);
  if (to >= 0 && to < n) RedrawItem(w, to, g_nTextColor);
  // An index outside the list clears the highlight; newItem is then not written.
  g_nChoiceCur = to >= 0 && to < n ? to : -1;
  if (newItem && g_nChoiceCur >= 0) *newItem = ScreenRectOf(w, s_items[g_nChoiceCur]);
}

void MoveCursorToChoice() {
  const MessageWindow* w = CurrentWindow();
  if (!w) return;
  const ChoiceItem& c = s_items[0];
  // Aims at the first item, whatever is highlighted, 4 pixels in from the left and 4 above its
  // last row: y 20 and height 30 give 45, with the last row at 49.
  plat::POINT p{w->m_nX + c.x + 4, w->m_nY + c.y + c.h - 5};
  GlideCursorToGamePos(&g_cApp, &p);
}

void OnChoiceSelected(int window) {
  MessageWindow* w = WindowAt(window);
  // Kept in a local because g_nChoiceCur is reset below. The highlight alone is not enough: the
  // cursor must also be on that item, or the click is ignored.
  const int cur = g_nChoiceCur;
  if (!w || cur < 0 || cur >= std::min(g_nChoiceCount, kChoiceItems)) return;
  plat::POINT p{0, 0};
  GetCursorGamePos(&g_cApp, &p);
  if (!Inside(p, ScreenRectOf(w, s_items[cur]))) return;
  LogLineClear();
  LogLineAppend(s_items[cur].text, std::strlen(s_items[cur].text));
  if (g_nScriptMode == 2) LogLineAppend("\\f", 2);  // the backlog page ends at the choice
  AddBacklogText(g_pLogLine);
  LogLineClear();
  g_nPendState = PND_NONE;
  g_bTextContinues = 0;
  ScrSetRegInt(cur);
  TranscriptChosen(cur);
  // With the count at 0, a further click fails the range check at the top.
  g_nChoiceCount = 0;
  g_nChoiceCur = 0;
  MessageHomeCursor(w);
  ShowMessageWindow(w, 1);
  SetEffect(EFC_PAGE_END_QUIET, g_nCurWindow);
  g_szSpeakerName[0] = '\0';
  if (g_nSkipState != SKIP_DISABLED) {
    GetSceneSound()->StopVoiceOnAdvance();
    // Skipping by SKIP_CTRL goes on after the choice; other enabled states become SKIP_NORMAL.
    if (g_nSkipState != SKIP_CTRL) g_nSkipState = SKIP_NORMAL;
  }
}

int OnButtonChoiceMode(int mode) {
  plat::POINT p{0, 0};
  GetCursorGamePos(&g_cApp, &p);
  int hit = -1;
  bool changed = false;
  const int n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppButtons));
  for (int i = 0; i < n; ++i) {
    ButtonSlot* b = g_ppButtons[i];
    GrpImage& im = b->m_Image;
    if (im.m_szName[0] == '\0' || im.m_nCurCell == kBtnOff) continue;
    // One cell is the picture height divided by the cell count, so 90 pixels with m_nCellsM1 2
    // give 30. The lower bound of 1 prevents a division by zero.
    const int cellH = im.m_nHeight / std::max(1, im.m_nCellsM1 + 1);
    if (p.x < im.m_nX || p.x >= im.m_nX + im.m_nWidth || p.y < im.m_nY || p.y >= im.m_nY + cellH) continue;
    if (im.m_nCurCell != kBtnPressed) changed = true;
    im.m_nCurCell = kBtnPressed;
    // Where buttons overlap, the one with the highest index wins.
    hit = i;
  }
  if (mode != 1 && hit >= 0) {
    ScrSetRegInt(hit);
    g_nPendState = PND_NONE;
  }
  // The result tells only whether the look changed: a click on a button already shown pressed is
  // taken above and still returns 1.
  if (!changed) return 1;
  // Straight into the final screen: the normal sprites, the system sprites, the buttons.
  ScopedLock lock(&g_csDraw);
  // The whole screen is rebuilt in order, background first, then sprites of class 1 to 127, then
  // buttons with captions on top. The lock is held until the function returns.
  if (g_pVs1 && g_pVs4) std::memcpy(g_pVs4->m_pBits, g_pVs1->m_pBits, static_cast<size_t>(kVsPitch) * kVsHeight);
  const int sprites = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites));
  for (int i = 0; i < sprites; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (s->m_szName[0] != '\0' && s->m_nClass >= 1 && s->m_nClass <= 127)
      DrawSprite(s, s->m_nX, s->m_nY, g_pVs4, s->m_nCurCell, s->m_nCellsM1, 255, 0, 0);
  }
  for (int i = 0; i < n; ++i) {
    ButtonSlot* b = g_ppButtons[i];
    GrpImage& im = b->m_Image;
    if (im.m_nCurCell == kBtnOff) continue;
    if (im.m_szName[0] == '\0') {
      // A button without a picture name is switched off here, so later passes skip it at once.
      im.m_nCurCell = kBtnOff;
      continue;
    }
    DrawSprite(&im, im.m_nX, im.m_nY, g_pVs4, im.m_nCurCell, im.m_nCellsM1, 255, 0, 0);
    DrawButtonCaption(b, g_pVs4);
  }
  UpdateScreenRect(0, 0, kVsWidth, nullptr, 0, 0, kVsHeight);
  return 0;
}

void OnButtonChoice(int pressOnly) { OnButtonChoiceMode(pressOnly ? 1 : 0); }

int CancelButtonChoiceResult() {
  CZorBase* zor = g_cApp.m_pZor;
  // -1 marks that no cancel value is set, as after btnreset for all buttons; the wait then goes
  // on. Other values, 0 included, are taken as the result.
  if (!zor || zor->m_nButtonCancel == -1) return 0;
  ScrSetRegInt(zor->m_nButtonCancel);
  g_nPendState = PND_NONE;
  return 1;
}

void CancelButtonChoice() { CancelButtonChoiceResult(); }
