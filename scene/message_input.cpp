/*
 * Routes the player's input by what the scene waits for: g_nPendState selects the branch for a
 * press, an advance, a cancel, a skip or a key, and a handler ends a wait by changing that state.
 * Window buttons get a click before the text or the choice list does. UpdateHover is the separate
 * per-pass side: it reads the cursor and repaints the highlights that fit the current wait.
 * Keyboard movement in lists and buttons works by moving the real cursor, so both sides agree on
 * what is highlighted.
 */
#include "scene/message_input.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "app/CDrawRect.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/display_mode.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "app/key_masks.h"
#include "app/system_init.h"
#include "gfx/VirtualScreen.h"
#include "gfx/present_hooks.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/hover_record.h"
#include "scene/scene_frame.h"
#include "scene/scene_state.h"
#include "scene/scene_seams.h"
#include "scene/scene_sound.h"
#include "scene/scene_tables.h"
#include "script/scene_calls.h"
#include "script/scr_message.h"
#include "script/script_context.h"

const char kNoWindowAtPrompt[] = "PND_FPROMPT がアクティブなウィンドウのない状態で発行されました。";
const char kNoWindowAtChoice[] = "PND_SLCT がアクティブなウィンドウのない状態で発行されました。";

namespace {

int WindowCount() { return SceneTableCount(reinterpret_cast<const void* const*>(g_ppWindows)); }
int ButtonCount() { return SceneTableCount(reinterpret_cast<const void* const*>(g_ppButtons)); }

bool CurrentShown() {
  const MessageWindow* w = CurrentWindow();
  return w && w->m_nState == kWndShown;
}
bool CurrentHiddenByPlayer() {
  const MessageWindow* w = CurrentWindow();
  return w && w->m_nState == kWndHidden;
}
bool AnyHiddenByPlayer() {
  for (int i = 0; i < WindowCount(); ++i)
    if (g_ppWindows[i]->m_nState == kWndHidden) return true;
  return false;
}

void NoWindowBox(const char* text) { ScrMessage(kScrCapDebug, "%s", text); }

// Cells are stacked vertically and the field holds their number less one: a picture 120 high with
// m_nCellsM1 = 2 has cells 40 high. A negative value counts as one cell, which also keeps the
// divisor above zero.
int CellHeight(const GrpImage& image) {
  const int cells = (image.m_nCellsM1 < 0 ? 0 : image.m_nCellsM1) + 1;
  return image.m_nHeight / cells;
}

// The right and bottom edges are outside, so two buttons that touch never both contain the cursor.
bool Inside(int x, int y, int left, int top, int w, int h) { return x >= left && x < left + w && y >= top && y < top + h; }

// The line-prompt icon of the current window taken off the screen: its rectangle restored from
// the composed layers and the frame redrawn under it. `margin` widens it by the text outline; the
// frame goes under the whole widened rectangle, or a strip of bare layers would stay beside it.
void RemoveLinePrompt(MessageWindow* w, int margin) {
  GrpImage& icon = w->m_LinePrompt.m_Image;
  if (icon.m_szName[0] == '\0' || icon.m_nWidth <= 0) return;
  const int cellH = CellHeight(icon);
  const int x = w->m_nX + icon.m_nX, y = w->m_nY + icon.m_nY;
  const int rw = icon.m_nWidth + margin, rh = cellH + margin;
  // vsCopyRect is given the last pixel of the rectangle, hence the - 1; UpdateScreenRect below is
  // given a width and height instead.
  if (g_pVs2 && g_pVs4) vsCopyRect(x, y, x + rw - 1, y + rh - 1, x, y, g_pVs2, g_pVs4);
  const GrpImage& frame = w->m_Frame;
  // The frame is drawn again only when it has a name and reaches past the icon's right and bottom
  // edges. The opacity is a percentage scaled to 255: 80 gives 204.
  if (frame.m_szName[0] != '\0' && frame.m_nWidth > icon.m_nX + icon.m_nWidth && frame.m_nHeight > icon.m_nY + cellH)
    DrawSpriteRect(&frame, icon.m_nX, icon.m_nY, rw, rh, ScreenPixels(g_pVs4), x, y, g_nWindowOpacity * 255 / 100);
  UpdateScreenRect(x, y, rw, nullptr, x, y, rh);
}

// Starts an empty page: the window cursor goes to its origin, and the log line, the speaker name
// and both text pointers are reset together, so that the next text is read and laid out from the
// beginning.
void EndPage(MessageWindow* w) {
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = w->m_nOriginY;
  w->m_nColumn = 0;
  w->m_nLine = 0;
  ShowMessageWindow(g_nCurWindow);
  ClearLogLine();
  g_RootContext.m_pTextMark = g_pTextBuffer;
  g_RootContext.m_pTextPos = g_pTextBuffer;
  g_bFrameStepReady = 0;
  ClearSpeakerName();
  ClearPendKeepBacklog();
}

// The width sits in the top byte of the outline colour: 0x02FFFFFF means an outline 2 pixels wide.
int OutlineWidth() { return static_cast<int>((ScrGetCalls().scene->OutlineColor() >> 24) & 0xFF); }

}  // namespace

// The press half of a click. It only passes the press on to the buttons and never ends a wait;
// that is left to OnMessageAdvance. While skipping, only choices and button choices still take it.
void OnMessagePress() {
  const uint32_t pend = g_nPendState;
  if (IsSkipping() && pend != PND_SLCT && pend != PND_BTN) return;
  switch (pend) {
    case PND_PPROMPT:
      if (!CurrentWindow()) return NoWindowBox(kNoWindowAtPrompt);
      OnWindowButton(1, kAdvanceClick);
      return;
    case PND_FPROMPT:
    case PND_SLCT:
      if (!CurrentWindow()) return NoWindowBox(pend == PND_SLCT ? kNoWindowAtChoice : kNoWindowAtPrompt);
      // A hidden window keeps its buttons out of reach, yet a missing window is reported first.
      if (CurrentShown()) OnWindowButton(1, kAdvanceClick);
      return;
    case PND_BTN:
      OnButtonChoice(1);
      return;
    case PND_BACKLOG:
      OnBacklogButton(1);
      return;
    default:
      return;
  }
}

// Finishes the current wait, for a click or for auto mode. The tests before the switch can use up
// the call: clicks are dropped during skipping unless the player has to choose something, and
// hidden windows are dealt with before any wait is touched.
void OnMessageAdvance(int source) {
  const bool click = source == kAdvanceClick;
  if (click && IsSkipping() && g_nPendState != PND_SLCT && g_nPendState != PND_BTN) return;
  if (click) {
    // A click while the player hid the windows only brings them back.
    if (ShowHiddenWindows(1, 1)) return;
  } else if (AnyHiddenByPlayer()) {
    // Auto mode leaves a page alone while the player looks at the picture without the windows.
    return;
  }
  switch (g_nPendState) {
    case PND_CLICK:
      g_nPendState = PND_NONE;
      return;
    case PND_BACKLOG:
      // Only a release that hit no backlog button replays the voice.
      if (!OnBacklogButton(0)) ReplayBacklogVoice();
      return;
    case PND_PPROMPT: {
      MessageWindow* w = CurrentWindow();
      if (!w) return NoWindowBox(kNoWindowAtPrompt);
      // Auto mode advances the text only: it never fires the window button under the cursor.
      if (click && OnWindowButton(0, source)) return;
      GetSceneSound()->StopVoiceOnAdvance();
      // The margin is the outline width, because the icon's rectangle has to grow by it to take
      // the outline off as well. The icon goes before the wait is cleared.
      if (w->m_nState == kWndShown) RemoveLinePrompt(w, OutlineWidth());
      g_nPendState = PND_NONE;
      return;
    }
    case PND_FPROMPT: {
      MessageWindow* w = CurrentWindow();
      if (!w) return NoWindowBox(kNoWindowAtPrompt);
      if (w->m_nState != kWndShown) return;
      // Reaching the end of a page puts the skip state back to normal, even if a window button
      // then takes the click.
      g_nSkipState = SKIP_NORMAL;
      if (click && OnWindowButton(0, source)) return;
      GetSceneSound()->StopVoiceOnAdvance();
      if (w->m_nState == kWndShown) EndPage(w);
      return;
    }
    case PND_SLCT:
      // Auto mode never picks a choice for the player.
      if (!click) return;
      if (!CurrentWindow()) return NoWindowBox(kNoWindowAtChoice);
      // A click that a window button has taken must not also select the highlighted choice, so
      // OnChoiceSelected runs only when OnWindowButton returns 0.
      if (CurrentShown() && !OnWindowButton(0, source)) OnChoiceSelected(g_nCurWindow);
      return;
    case PND_BTN:
      if (click) OnButtonChoice(0);
      return;
    case PND_TEXT:
      // Text is still being written: the advance asks for the rest of the page through the skip
      // state and leaves the wait as it is. A disabled skip state is not overwritten.
      if (g_nSkipState != SKIP_DISABLED) g_nSkipState = SKIP_PAGE;
      return;
    case PND_MOVIE:
      g_GameCalls.sound->StopAvi();
      g_nPendState = PND_NONE;
      return;
    default:
      return;
  }
}

// The cancel input. A running skip mode is stopped first and uses up the input, so the windows
// change only on the next one. Otherwise it leaves a button choice or the backlog, or flips the
// windows at a prompt or choice.
void ToggleMessageWindows() {
  if (g_nSkipState == SKIP_MODE) {
    g_nSkipState = SKIP_NORMAL;
    return;
  }
  switch (g_nPendState) {
    case PND_BTN:
      CancelButtonChoice();
      return;
    case PND_BACKLOG:
      LeaveBacklog();
      return;
    case PND_PPROMPT:
    case PND_FPROMPT:
    case PND_SLCT: {
      // -1 means that no window was flipped, and then nothing is redrawn. Each window flips by its
      // own state, shown to hidden or back; windows in other states are left alone. The last one
      // flipped sets the value for RedrawLayers.
      int hide = -1;
      for (int i = 0; i < WindowCount(); ++i) {
        MessageWindow* w = g_ppWindows[i];
        if (w->m_nState == kWndShown) {
          w->m_nState = kWndHidden;
          hide = 1;
        } else if (w->m_nState == kWndHidden) {
          hide = 0;
        }
      }
      if (hide < 0) return;
      RedrawLayers(hide);
      UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720);
      return;
    }
    default:
      return;
  }
}

void SkipCurrentWait() {
  SceneSound* sound = GetSceneSound();
  sound->StopVoiceForSkip();
  // This can change g_nPendState, so the switch below has to read the state after it and not
  // before.
  if (sound->StopSe0ForSkip()) ClearPendKeepBacklog();
  switch (g_nPendState) {
    case PND_CLICK:
      // When the player has hidden the window, skipping falls back to normal and the wait stays,
      // so the picture is not skipped away from under the player. The two prompts below follow the
      // same rule.
      if (CurrentHiddenByPlayer())
        g_nSkipState = SKIP_NORMAL;
      else
        g_nPendState = PND_NONE;
      return;
    case PND_PPROMPT:
      if (CurrentHiddenByPlayer()) {
        g_nSkipState = SKIP_NORMAL;
        return;
      }
      if (MessageWindow* w = CurrentWindow()) RemoveLinePrompt(w, 0);
      g_nPendState = PND_NONE;
      return;
    case PND_FPROMPT:
      if (CurrentHiddenByPlayer()) {
        g_nSkipState = SKIP_NORMAL;
        return;
      }
      // The page end is handed to the effect queue here instead of running EndPage directly as a
      // click does.
      SetEffect(EFC_PAGE_END_QUIET);
      ClearSpeakerName();
      return;
    default:
      return;
  }
}

namespace {

// Without a highlight either key goes to the first choice. Otherwise the step is one item and
// stops at both ends: with three choices, down on index 2 does nothing.
void MoveChoiceHighlight(int command) {
  if (g_nChoiceCount <= 0) return;
  int to;
  if (g_nChoiceCur < 0) {
    to = 0;
  } else if (command == KM_UP) {
    if (g_nChoiceCur == 0) return;
    to = g_nChoiceCur - 1;
  } else {
    if (g_nChoiceCur >= g_nChoiceCount - 1) return;
    to = g_nChoiceCur + 1;
  }
  SceneRect rect{0, 0, 0, 0};
  RedrawChoiceHighlight(g_nChoiceCur, to, &rect);
  // The cursor has to follow, since HoverChoices sets the highlight from the cursor position on
  // later passes and would undo a move made by key alone.
  SetCursorGamePosXY(&g_cApp, rect.left + 4, rect.bottom - 4);
}

bool ButtonCandidate(const ButtonSlot* b) {
  return b->m_Image.m_nCurCell != kBtnOff && b->m_Image.m_nWidth != 0 && b->m_Image.m_nHeight != 0;
}

// Finds the neighbours of the button under the cursor in one walk over the usable buttons and
// wraps at both ends. With usable buttons 1, 3 and 4 and the cursor on 1, down goes to 3 and up
// goes to 4; from 4, down returns to 1. Off all buttons, either key goes to the first. Only the
// cursor is moved; HoverButtonChoice changes the cells.
void MoveButtonCursor(int command) {
  int cx = 0, cy = 0;
  GetCursorGamePosXY(&g_cApp, &cx, &cy);
  int first = -1, last = -1, under = -1, prev = -1, next = -1;
  for (int i = 0, n = ButtonCount(); i < n; ++i) {
    const ButtonSlot* b = g_ppButtons[i];
    if (!ButtonCandidate(b)) continue;
    if (first < 0) first = i;
    // Tested before the cursor check, so the button found under the cursor cannot become its own
    // successor.
    if (under >= 0 && next < 0) next = i;
    if (under < 0) {
      const GrpImage& im = b->m_Image;
      if (Inside(cx, cy, im.m_nX, im.m_nY, im.m_nWidth, CellHeight(im))) {
        under = i;
        prev = last;
      }
    }
    last = i;
  }
  if (first < 0) return;
  int target;
  if (under < 0)
    target = first;
  else if (command == KM_UP)
    target = prev >= 0 ? prev : last;
  else
    target = next >= 0 ? next : first;
  const GrpImage& im = g_ppButtons[target]->m_Image;
  SetCursorGamePosXY(&g_cApp, im.m_nX + im.m_nWidth / 2, im.m_nY + CellHeight(im) / 2);
}

// Opens the backlog from a prompt or choice, or changes its page when it is already open. The page
// is selected before any state changes, so a refusal leaves the current wait untouched.
void OpenBacklogPage(int newest) {
  MessageWindow* w = CurrentWindow();
  if (!w || w->m_nState != kWndShown) return;
  const uint32_t pend = g_nPendState;
  if (pend != PND_PPROMPT && pend != PND_FPROMPT && pend != PND_SLCT && pend != PND_BACKLOG) return;
  if (!SelectBacklogPage(newest)) return;
  // The setup belongs to the first opening only. Doing it again on a page change would save
  // PND_BACKLOG over the wait that the backlog was opened from.
  if (pend != PND_BACKLOG) {
    g_nBacklogSavedPend = pend;
    g_nPendState = PND_BACKLOG;
    for (int k = 0; k < kBacklogButtonCount; ++k) {
      ButtonSlot* b = BacklogButton(k);
      if (b && b->m_Image.m_szName[0] != '\0') b->m_Image.m_nCurCell = kBtnActive;
    }
    if (CZorBase* zor = SceneZor()) zor->m_bKeepMenuGreyed = 1;
    plat::EnableMenuItem(g_hMenu, 112, plat::MF_BYCOMMAND | plat::MF_GRAYED);
    plat::DrawMenuBar(g_hWnd);
  }
  // Layers first, then the page on top of them.
  RedrawLayers(1);
  DrawBacklogPage();
  WaitFrames(2);
}

}  // namespace

void OnKeyCommand(int command) {
  switch (command) {
    case KM_CANCEL:
      ToggleMessageWindows();
      return;
    case KM_UP:
    case KM_DOWN:
      // Without a window only a choice list has anything to report; a button choice needs none.
      if (!CurrentWindow()) {
        if (g_nPendState == PND_SLCT) return NoWindowBox(kNoWindowAtChoice);
        if (g_nPendState == PND_BTN) MoveButtonCursor(command);
        return;
      }
      if (CurrentHiddenByPlayer()) return;
      if (g_nPendState == PND_SLCT)
        MoveChoiceHighlight(command);
      else if (g_nPendState == PND_BTN)
        MoveButtonCursor(command);
      return;
    case KM_CTRL:
      if (g_nSkipState == SKIP_DISABLED) return;
      // Set before SkipCurrentWait, which may put the state back to SKIP_NORMAL when the window is
      // hidden; the other order would overwrite that.
      g_nSkipState = SKIP_CTRL;
      SkipCurrentWait();
      return;
    case KM_PAGEUP:
      // The high word of wParam is the wheel delta, here +1 and for page down -1. Posting it sends
      // the keys through the same path as the mouse wheel.
      plat::PostMessage(g_hWnd, plat::WM_MOUSEWHEEL, 0x10000, 0);
      return;
    case KM_PAGEDOWN:
      plat::PostMessage(g_hWnd, plat::WM_MOUSEWHEEL, 0xFFFF0000u, 0);
      return;
    case KM_HOME:
      OpenBacklogPage(0);
      return;
    case KM_END:
      OpenBacklogPage(1);
      return;
    default:
      return;
  }
}

int GetCursorGamePosAndMenuBar(plat::HWND hWnd, int* x, int* y) {
  // On a 0 return x and y are not written, so callers must test the result before using them.
  if (hWnd == nullptr || plat::GetActiveWindow() != hWnd) return 0;
  plat::POINT pt{0, 0};
  GetCursorGamePos(&g_cApp, &pt);
  *x = pt.x;
  *y = pt.y;
  if (g_nScreenMode == 1 || g_nScreenMode == 2) {
    // The bar appears while the cursor is within half a menu height of the top: with a height of
    // 20, at y 10 or less. g_bMenuBarShown remembers the state, so SetMenu runs only on a change
    // and not on every pass.
    const int reveal = plat::GetSystemMetrics(plat::SM_CYMENU) / 2;
    if (pt.y <= reveal && !g_bMenuBarShown) {
      plat::SetMenu(hWnd, g_hMenu);
      plat::DrawMenuBar(hWnd);
      g_bMenuBarShown = 1;
    } else if (pt.y > reveal && g_bMenuBarShown) {
      plat::SetMenu(hWnd, nullptr);
      plat::DrawMenuBar(hWnd);
      g_bMenuBarShown = 0;
    }
  }
  return 1;
}

namespace {

bool IsAutoModeButton(const ButtonSlot* b) { return std::strcmp(b->m_szAction, "automode") == 0; }

// The kinds whose picture advances with every draw: a pass that draws one is never left out.
bool Animated(const GrpImage& im) { return im.m_nKind == 1 || im.m_nKind == 2 || im.m_nKind == 3; }

// One record serves all windows. The window's own address is part of the description, so changing
// windows never matches the previous one's record.
HoverRecord g_HoverRecord;

// Pointers enter the description as plain numbers; they are compared and never followed.
int64_t Ptr(const void* p) { return static_cast<int64_t>(reinterpret_cast<intptr_t>(p)); }

// Everything the hover pass draws from, in drawing order, with the rectangles it draws; false
// when it draws an animated kind (then it is never left out).
template <class CellOf>
bool DescribePass(HoverRecord* record, const MessageWindow* w, const std::vector<ButtonSlot*>& order,
                  const ButtonSlot* under, const CellOf& cellOf) {
  // Must stay in step with the drawing in HoverWindowButtons: a value that changes pixels there
  // but is missing here would let an outdated picture stay on the screen.
  record->Begin();
  bool still = !Animated(w->m_Frame);
  record->Add({Ptr(w), Ptr(w->m_Frame.m_pPixels), Ptr(w->m_Frame.m_pAlpha), w->m_nX, w->m_nY, w->m_Frame.m_nX,
               w->m_Frame.m_nY, w->m_Frame.m_nKind, g_nWindowOpacity});
  for (const ButtonSlot* b : order) {
    const GrpImage& im = b->m_Image;
    still = still && !Animated(im);
    // The cell comes from cellOf, the same function the drawing uses, so hover, press and auto
    // mode changes all show up in the description.
    record->Add({Ptr(im.m_pPixels), cellOf(b), im.m_nCellsM1, im.m_nKind, im.m_nBlend, im.m_nClass});
    record->AddRect(w->m_nX + im.m_nX, w->m_nY + im.m_nY, im.m_nWidth, CellHeight(im));
    if (const GrpImage* second = b->m_pImage2) {
      still = still && !Animated(*second);
      // The 1 or 0 records whether the second picture is drawn or taken away.
      record->Add({Ptr(second->m_pPixels), b == under ? 1 : 0, second->m_nCellsM1, second->m_nKind, second->m_nBlend,
                   second->m_nClass});
      record->AddRect(w->m_nX + second->m_nX, w->m_nY + second->m_nY, second->m_nWidth, second->m_nHeight);
    }
  }
  return still;
}

// Draws the window's buttons for the cursor position. It finds the hovered button, fixes the
// drawing order, describes the pass to the record and returns early if the screens already hold
// the result. m_nCurCell is only read here, to leave out buttons that are off; the cell to draw is
// worked out afresh on each pass.
void HoverWindowButtons(MessageWindow* w, int cx, int cy) {
  ButtonSlot* under = nullptr;
  for (ButtonSlot* b = w->m_pButtons; b; b = b->m_pNext) {
    if (b->m_Image.m_nCurCell == kBtnOff) continue;
    if (Inside(cx, cy, w->m_nX + b->m_Image.m_nX, w->m_nY + b->m_Image.m_nY, b->m_Image.m_nWidth,
               CellHeight(b->m_Image)))
      under = b;  // the last of overlapping buttons
  }
  // Cell 0 is the resting picture, 1 the hovered one and 2 the pressed one. The auto mode button
  // also shows 2 for as long as auto mode is on, hovered or not.
  auto cellOf = [&](const ButtonSlot* b) {
    const bool autoOn = IsAutoModeButton(b) && g_bAutoMode == 1;
    if (b == under) return (b->m_nPress == 2 || autoOn) ? 2 : 1;
    return autoOn ? 2 : 0;
  };
  // The hovered button comes last, as the window's own drawing has it: the second pictures of the
  // others are hidden by restoring their rectangles, which may overlap the hovered one's.
  std::vector<ButtonSlot*> order;
  for (ButtonSlot* b = w->m_pButtons; b; b = b->m_pNext)
    if (b != under && b->m_Image.m_nCurCell != kBtnOff) order.push_back(b);
  if (under) order.push_back(under);

  HoverRecord& record = g_HoverRecord;
  const bool still = DescribePass(&record, w, order, under, cellOf);
  if (still && record.Unchanged(g_pVs2, g_pVs4)) return;

  CUBitBlt collector;
  for (ButtonSlot* b : order) {
    GrpImage& im = b->m_Image;
    const int x = w->m_nX + im.m_nX, y = w->m_nY + im.m_nY, h = CellHeight(im);
    DrawSpriteOnScreen(&im, x, y, cellOf(b), im.m_nCellsM1, 3, 1);
    collector.Add(x, y, x, y, im.m_nWidth, h);
    if (GrpImage* second = b->m_pImage2) {
      const int sx = w->m_nX + second->m_nX, sy = w->m_nY + second->m_nY;
      // The second picture shows only for the hovered button. For the others its place is rebuilt
      // in two steps, the composed layers first and the window's part over them.
      if (b == under) {
        DrawSpriteOnScreen(second, sx, sy, 0, second->m_nCellsM1, 3, 1);
      } else {
        if (g_pVs2 && g_pVs4)
          vsCopyRect(sx, sy, sx + second->m_nWidth - 1, sy + second->m_nHeight - 1, sx, sy, g_pVs2, g_pVs4);
        RestoreWindowRect(second->m_nX, second->m_nY, second->m_nX + second->m_nWidth - 1,
                          second->m_nY + second->m_nHeight - 1, g_pVs4Bits, sx, sy);
      }
      collector.Add(sx, sy, sx, sy, second->m_nWidth, second->m_nHeight);
    }
  }
  // Keep copies pixels from vs4, so it has to come after the drawing. A pass with an animated
  // picture clears the record instead, and the next pass draws in any case.
  if (still) record.Keep(g_pVs2, g_pVs4);
  else record.Clear();
}

// Choice rectangles are relative to the window and include their right and bottom edges, so
// neighbours may share an edge; the first match wins. A redraw happens only when the highlight
// moves to another item or leaves the list, with -1 standing for none.
void HoverChoices(const MessageWindow* w, int cx, int cy) {
  int hit = -1;
  for (int i = 0; i < g_nChoiceCount; ++i) {
    SceneRect r{};
    if (!ChoiceItemRect(i, &r)) continue;
    if (cx >= w->m_nX + r.left && cx <= w->m_nX + r.right && cy >= w->m_nY + r.top && cy <= w->m_nY + r.bottom) {
      hit = i;
      break;
    }
  }
  if (hit >= 0 && hit != g_nChoiceCur) {
    SceneRect r{};
    RedrawChoiceHighlight(g_nChoiceCur, hit, &r);
  } else if (hit < 0 && g_nChoiceCur != -1) {
    SceneRect r{};
    RedrawChoiceHighlight(g_nChoiceCur, -1, &r);
  }
}

// Works in two steps: the first loop updates the cells and notes whether one changed, and only
// then is the whole screen composed again. These buttons have screen coordinates and do not belong
// to a window.
void HoverButtonChoice() {
  int cx = 0, cy = 0;
  GetCursorGamePosXY(&g_cApp, &cx, &cy);
  bool changed = false;
  for (int i = 0, n = ButtonCount(); i < n; ++i) {
    GrpImage& im = g_ppButtons[i]->m_Image;
    if (im.m_nCurCell == kBtnOff) continue;
    if (Inside(cx, cy, im.m_nX, im.m_nY, im.m_nWidth, CellHeight(im))) {
      // A button held down keeps its pressed cell, and the walk ends there, so the buttons after
      // it keep their cells for this pass.
      if (im.m_nCurCell == kBtnPressed) break;
      if (im.m_nCurCell != kBtnHover) changed = true;
      im.m_nCurCell = kBtnHover;
    } else {
      if (im.m_nCurCell != kBtnActive) changed = true;
      im.m_nCurCell = kBtnActive;
    }
  }
  if (!changed || !g_pVs1 || !g_pVs4) return;
  // The order is the stacking order: the base picture from vs1, then sprites with a class above 0,
  // then the buttons with their captions.
  vsCopyRect(0, 0, 1279, 719, 0, 0, g_pVs1, g_pVs4);
  for (int i = 0, n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites)); i < n; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (s->m_szName[0] != '\0' && s->m_nClass > 0)
      DrawSprite(s, s->m_nX, s->m_nY, g_pVs4, s->m_nCurCell, s->m_nCellsM1, 255, 0, 0);
  }
  for (int i = 0, n = ButtonCount(); i < n; ++i) {
    ButtonSlot* b = g_ppButtons[i];
    GrpImage& im = b->m_Image;
    if (im.m_nCurCell == kBtnOff) continue;
    // A button without a picture name is switched off here, so later passes and the key movement
    // leave it out.
    if (im.m_szName[0] == '\0') {
      im.m_nCurCell = kBtnOff;
      continue;
    }
    DrawSprite(&im, im.m_nX, im.m_nY, g_pVs4, im.m_nCurCell, 2, 255, 0, 0);
    DrawButtonCaption(b, g_pVs4);
  }
  UpdateScreenRect(0, 0, 1280, nullptr, 0, 0, 720);
}

void HoverBacklogButtons(int cx, int cy) {
  for (int k = 0; k < kBacklogButtonCount; ++k) {
    ButtonSlot* b = BacklogButton(k);
    if (!b) continue;
    GrpImage& im = b->m_Image;
    // The button pictures hold three cells one above the other, so only a third of the height is
    // tested and updated.
    const int h3 = im.m_nHeight / 3;
    // Here the border pixels count as outside on all four sides, unlike in Inside.
    const bool inside = im.m_nX < cx && cx < im.m_nX + im.m_nWidth && im.m_nY < cy && cy < im.m_nY + h3;
    if (inside && im.m_nCurCell == kBtnPressed) continue;
    im.m_nCurCell = inside ? kBtnHover : kBtnActive;
    DrawSpriteOnScreen(&im, im.m_nX, im.m_nY, im.m_nCurCell, 2, 3, 1);
    UpdateScreenRect(im.m_nX, im.m_nY, im.m_nWidth, nullptr, im.m_nX, im.m_nY, h3);
  }
  UpdateBacklogHover(cx, cy);
}

}  // namespace

void UpdateHover(plat::HWND hWnd) {
  int cx = 0, cy = 0;
  if (!GetCursorGamePosAndMenuBar(hWnd, &cx, &cy)) return;
  // The wait and the window are read once, so all the tests below judge the same state. A choice
  // list uses two of them: the window's buttons first, then the choices.
  const uint32_t pend = g_nPendState;
  MessageWindow* w = CurrentWindow();
  if ((pend == PND_FPROMPT || pend == PND_PPROMPT || pend == PND_SLCT) && w && w->m_nState == kWndShown)
    HoverWindowButtons(w, cx, cy);
  if (pend == PND_SLCT && w && w->m_nState != kWndHidden) HoverChoices(w, cx, cy);
  if (pend == PND_BTN) HoverButtonChoice();
  if (pend == PND_BACKLOG) HoverBacklogButtons(cx, cy);
}

void SetResultInt(int32_t value) { ScrSetRegInt(value); }

int QuickLoad() {
  CZorBase* zor = SceneZor();
  // Only the value 1 allows loading; without the zor object the call is refused as well.
  if (!zor || zor->m_bLoadEnabled != 1) return 0;
  g_GameCalls.screens->QuickLoad(zor);
  return 1;
}
