// The open backlog: its pages drawn on the darkened screen, the wheel and the five buttons, the
// voice of a clicked entry, and the way back to the game.
#include <cmath>
#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/display_mode.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "gfx/pix_tint.h"
#include "gfx/present_hooks.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "scene/backlog.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_frame.h"
#include "scene/scene_seams.h"
#include "scene/scene_sound.h"
#include "scene/scene_tables.h"
#include "scene/text_links.h"
#include "scene/text_settings.h"
#include "script/named_node.h"
#include "script/script_context.h"
#include "script/script_lists.h"

namespace {

// Shows the backlog one page at a time and turns wheel, button and cursor input into page steps or
// replayed voices. A page is a run of neighbouring nodes in g_pBacklog, found on demand by
// PageStartOf and PageEndFrom; g_pBacklogPage holds its first node. The wheel handler or
// SelectBacklogPage opens the backlog and saves g_nPendState in g_nBacklogSavedPend, from which
// LeaveBacklog restores it. DrawBacklogPage paints the page and records the voiced entry under the
// cursor in s_hoverIndex, which UpdateBacklogHover compares to decide on a redraw.
constexpr plat::UINT kMenuBackToTitle = 112;
int s_hoverIndex = -1;

void GreyBackToTitle(bool grey) {
  if (g_hMenu)
    plat::EnableMenuItem(g_hMenu, kMenuBackToTitle, plat::MF_BYCOMMAND | (grey ? plat::MF_GRAYED : plat::MF_ENABLED));
  if (CZorBase* zor = g_cApp.m_pZor) zor->m_bKeepMenuGreyed = grey ? 1 : 0;
}

// The first entry of the page that holds node: after the previous page end.
NamedNode* PageStartOf(NamedNode* node) {
  // Only the predecessor's text is tested, so an entry that ends a page still belongs to the page
  // it closes: with A, B (page end), C, D (page end), D leads back to C and B leads back to A.
  NamedNode* p = node;
  while (p->m_pPrev && !EndsPage(EntryText(p->m_pPrev))) p = p->m_pPrev;
  return p;
}

// The last entry of the page that starts at start: the first page end, or the newest entry.
NamedNode* PageEndFrom(NamedNode* start) {
  // Here the node itself is tested, so a start that already ends a page makes a page of one entry.
  NamedNode* p = start;
  while (p->m_pNext && !EndsPage(EntryText(p))) p = p->m_pNext;
  return p;
}

// The rectangles are kept relative to the window (entries are made before the window moves);
// the cursor is taken back by the window's position so that clicks land where the page is drawn.
bool StrictlyInside(const BacklogEntry* e, const plat::POINT& screen) {
  const MessageWindow* bw = BacklogWindow();
  // With the window at x 100, a screen x of 130 becomes 30 and lies inside an entry from 10 to 50;
  // a screen x of 110 becomes 10 and misses, because the edges do not count.
  const plat::POINT p{screen.x - (bw ? bw->m_nX : 0), screen.y - (bw ? bw->m_nY : 0)};
  return e->left < p.x && p.x < e->right && e->top < p.y && p.y < e->bottom;
}

plat::POINT Cursor() {
  plat::POINT p{0, 0};
  GetCursorGamePos(&g_cApp, &p);
  return p;
}

// The entry with a voice under the cursor, as its index on the page; -1 none (the last wins).
int HoverIndex(const plat::POINT& p) {
  if (!g_pBacklogPage) return -1;
  int index = -1, i = 0;
  NamedNode* end = PageEndFrom(g_pBacklogPage);
  for (NamedNode* n = g_pBacklogPage;; n = n->m_pNext, ++i) {
    const BacklogEntry* e = EntryOf(n);
    if (e->voice[0] != '\0' && StrictlyInside(e, p)) index = i;
    // The stop comes after the entry is handled, so the last entry counts too, even on a page of
    // one.
    if (n == end) break;
  }
  return index;
}

// The picture holds three cells stacked vertically, so one 90 pixels high gives a button 30 pixels
// high.
int ButtonCellHeight(const GrpImage& im) { return im.m_nHeight / 3; }

bool OnButton(const ButtonSlot* b, const plat::POINT& p) {
  const GrpImage& im = b->m_Image;
  return im.m_nX < p.x && p.x < im.m_nX + im.m_nWidth && im.m_nY < p.y && p.y < im.m_nY + ButtonCellHeight(im);
}

void DrawButton(ButtonSlot* b, int cell) {
  GrpImage& im = b->m_Image;
  DrawSpriteOnScreen(&im, im.m_nX, im.m_nY, cell, 2, 3, 1);
  UpdateScreenRect(im.m_nX, im.m_nY, im.m_nWidth, nullptr, im.m_nX, im.m_nY, ButtonCellHeight(im));
}

// Needs a closed backlog: a second call would save PND_BACKLOG over the state the game has to
// return to. The page is set first because DrawBacklogPage returns at once without one.
void OpenBacklog(NamedNode* page) {
  g_pBacklogPage = page;
  g_nBacklogSavedPend = g_nPendState;
  g_nPendState = PND_BACKLOG;
  RedrawLayers(1);
  for (int k = 0; k < kBacklogButtonCount; ++k)
    if (ButtonSlot* b = BacklogButton(k)) b->m_nPress = 0;
  DrawBacklogPage();
  WaitFrames(2);
  GreyBackToTitle(true);
}

}  // namespace

void DrawBacklogPage() {
  MessageWindow* bw = BacklogWindow();
  if (!bw || !g_pBacklogPage) return;
  // The area darkened through the tone colour by the dim strength.
  const double s = bw->m_nDim;
  const plat::RECT area{bw->m_nX + bw->m_nAreaLeft, bw->m_nY + bw->m_nAreaTop,
                        bw->m_nX + bw->m_nAreaLeft + bw->m_nAreaW - 1, bw->m_nY + bw->m_nAreaTop + bw->m_nAreaH - 1};
  // Each channel's offset is its distance from 255 scaled by the dim percentage: m_nToneR 55 with
  // m_nDim 50 gives 200 * 50 / 100, passed as -100, while a tone of 255 gives 0.
  PixToneRect(&area, g_pVs4Bits, g_pVs2Bits, -static_cast<int>(std::trunc((255 - bw->m_nToneR) * s / 100)),
              -static_cast<int>(std::trunc((255 - bw->m_nToneG) * s / 100)),
              -static_cast<int>(std::trunc((255 - bw->m_nToneB) * s / 100)));
  if (bw->m_Frame.m_pPixels)
    DrawSprite(&bw->m_Frame, bw->m_nX + bw->m_Frame.m_nX, bw->m_nY + bw->m_Frame.m_nY, g_pVs4, 0,
               bw->m_Frame.m_nCellsM1, 255, 0, 1);
  if (bw->m_nState == kWndHidden) bw->m_nState = kWndShown;
  MessageHomeCursor(bw);
  const plat::POINT cursor = Cursor();
  s_hoverIndex = -1;
  // The loop changes the global text colour per entry, so both colours are kept here and put back
  // after it.
  const uint32_t savedText = g_nTextColor, savedOutline = g_nOutlineColor;
  g_nOutlineColor &= 0xFF000000u;  // black outline of the configured width
  NamedNode* end = PageEndFrom(g_pBacklogPage);
  int i = 0;
  for (NamedNode* n = g_pBacklogPage;; n = n->m_pNext, ++i) {
    const BacklogEntry* e = EntryOf(n);
    const char* text = EntryText(n);
    if (e->voice[0] == '\0') {
      g_nTextColor = kBacklogPlain;
    } else if (StrictlyInside(e, cursor)) {
      g_nTextColor = kBacklogHover;
      s_hoverIndex = i;
    } else {
      g_nTextColor = kBacklogVoice;
    }
    char name[260];
    const char* rest = nullptr;
    // Text that starts with a bracket but does not read as a label falls through to the plain
    // branch and is drawn whole.
    if (text[0] == '[' && ReadLabelName(text, name, sizeof name, &rest)) {
      DrawNameLabel(name, bw, nullptr, 0, 0);
      bw->m_nColumn = 0;
      // The text after a label starts one line pitch lower at the left origin; the line counter
      // and the pixel position have to move together.
      bw->m_nLine = 1;
      bw->m_nCurX = bw->m_nOriginX;
      bw->m_nCurY = static_cast<int16_t>(bw->m_nCurY + LinePitch(bw));
      DrawMessageString(rest, bw);
    } else {
      DrawMessageString(text, bw);
    }
    if (n != end) {
      const size_t len = std::strlen(text);
      const bool continues = len >= 2 && text[len - 2] == '\\' && (text[len - 1] == 'i' || text[len - 1] == 'I');
      if (text[0] == '\0') {
        MessageNewLine(bw);
      } else if (e->scriptMode != 2) {
        // Outside mode 2 a blank line separates entries: the first call ends the line, the second
        // leaves one empty.
        MessageNewLine(bw);
        MessageNewLine(bw);
      } else if (bw->m_nColumn != 0 && !continues) {
        MessageNewLine(bw);
      }
    }
    if (n == end) break;
  }
  g_nTextColor = savedText;
  g_nOutlineColor = savedOutline;
  for (int k = 0; k < kBacklogButtonCount; ++k) {
    ButtonSlot* b = BacklogButton(k);
    if (!b || b->m_Image.m_szName[0] == '\0') continue;
    DrawSpriteOnScreen(&b->m_Image, b->m_Image.m_nX, b->m_Image.m_nY, b->m_nPress, 2, 3, 1);
    // Cell 1 stays across redraws; other looks, such as the pressed cell 2, are shown by this
    // drawing and then fall back to 0.
    if (b->m_nPress != 1) b->m_nPress = 0;
  }
  UpdateScreenRect(bw->m_nX, bw->m_nY, bw->m_nW, nullptr, bw->m_nX, bw->m_nY, bw->m_nH);
}

// Only the sign of delta counts: up opens the backlog or goes to the older page, down goes to the
// newer page or, after the newest, back to the game. With the backlog closed, down advances the
// message instead.
void OnBacklogWheel(int delta) {
  MessageWindow* w = CurrentWindow();
  if (!g_ppWindows || !w || w->m_nState != kWndShown) return;
  const uint32_t p = g_nPendState;
  if (p != PND_PPROMPT && p != PND_FPROMPT && p != PND_SLCT && p != PND_BACKLOG) return;
  if (delta < 0 && !g_pBacklogPage) {
    g_GameCalls.scene->OnMessageAdvance(1);
    return;
  }
  NamedNode* newest = g_pBacklog->m_pTail;
  if (!newest || delta == 0) return;
  // The newest entries count as a page for this step.
  BacklogUndo undo{nullptr, nullptr, 0};
  EnsureBacklogPageEnd(&undo);
  if (delta > 0) {
    if (!g_pBacklogPage) {
      OpenBacklog(PageStartOf(newest));
    } else {
      // On the oldest page there is no predecessor, so the same page is simply drawn again.
      if (g_pBacklogPage->m_pPrev) g_pBacklogPage = PageStartOf(g_pBacklogPage->m_pPrev);
      DrawBacklogPage();
      WaitFrames(2);
    }
  } else {
    NamedNode* end = PageEndFrom(g_pBacklogPage);
    if (end == newest || !end->m_pNext) {
      // This return skips the restore at the end of the function, so the temporary page-end mark
      // is taken back here, before the game is redrawn.
      RestoreNodeValue(&undo);
      LeaveBacklog();
      return;
    }
    g_pBacklogPage = end->m_pNext;
    DrawBacklogPage();
  }
  RestoreNodeValue(&undo);
}

// Handles the first button under the cursor and returns 1, or 0 when none is hit. With pressOnly
// the button just keeps its pressed look; otherwise its action runs.
int OnBacklogButton(int pressOnly) {
  const plat::POINT p = Cursor();
  int acted = 0;
  for (int k = 0; k < kBacklogButtonCount; ++k) {
    ButtonSlot* b = BacklogButton(k);
    if (!b || b->m_Image.m_szName[0] == '\0') continue;
    if (!OnButton(b, p)) {
      b->m_nPress = 0;
      UpdateScreenRect(b->m_Image.m_nX, b->m_Image.m_nY, b->m_Image.m_nWidth, nullptr, b->m_Image.m_nX, b->m_Image.m_nY,
                       ButtonCellHeight(b->m_Image));
      continue;
    }
    b->m_nPress = 2;
    DrawButton(b, 2);
    if (pressOnly) return 1;
    // Cleared before the action, so a page redraw caused by it shows the button released.
    b->m_nPress = 0;
    acted = 1;
    switch (k) {
      case BL_BCK:
        WaitFrames(4);
        // The high word of the parameter is the wheel delta, here +1, and 0xFFFF0000 below is -1.
        // Being posted, the step runs from the message loop after this function has returned.
        plat::PostMessage(g_hWnd, plat::WM_MOUSEWHEEL, 0x10000, 0);
        break;
      case BL_FWD:
        WaitFrames(4);
        plat::PostMessage(g_hWnd, plat::WM_MOUSEWHEEL, 0xFFFF0000u, 0);
        break;
      case BL_TOP:
        g_GameCalls.scene->OnKeyCommand(0x400);
        break;
      case BL_BTM:
        g_GameCalls.scene->OnKeyCommand(0x800);
        break;
      case BL_EXT:
        g_GameCalls.scene->OnKeyCommand(2);  // the cancel input: the backlog closes
        break;
    }
    return acted;
  }
  return acted;
}

void ReplayBacklogVoice() {
  if (!g_pBacklogPage) return;
  const plat::POINT p = Cursor();
  NamedNode* end = PageEndFrom(g_pBacklogPage);
  for (NamedNode* n = g_pBacklogPage;; n = n->m_pNext) {
    const BacklogEntry* e = EntryOf(n);
    if (e->voice[0] != '\0' && StrictlyInside(e, p)) {
      char voice[sizeof e->voice];
      std::memcpy(voice, e->voice, sizeof voice);
      // The name fills a fixed 32-byte field, so the copy is always terminated, at 31 characters
      // at most.
      voice[sizeof voice - 1] = '\0';
      g_TextSoundLinks.PlayVoice(voice, 0);
    }
    if (n == end) break;
  }
}

void UpdateBacklogHover(int x, int y) {
  const int index = HoverIndex(plat::POINT{x, y});
  // The page is redrawn only when the hovered entry changes, not on each mouse move.
  if (index != s_hoverIndex) DrawBacklogPage();
}

// Sets the page to the newest or, with 0, the oldest without drawing it; drawing is left to the
// caller. Returns 0 when the backlog is empty.
int SelectBacklogPage(int newest) {
  NamedNode* tail = g_pBacklog->m_pTail;
  if (!tail) return 0;
  BacklogUndo undo{nullptr, nullptr, 0};
  EnsureBacklogPageEnd(&undo);
  NamedNode* page = newest ? PageStartOf(tail) : g_pBacklog->m_pHead;
  RestoreNodeValue(&undo);
  // The wait state is saved only when opening; doing it on a jump between pages would replace the
  // game's state with PND_BACKLOG.
  if (g_pBacklogPage == nullptr) {
    g_pBacklogPage = page;
    g_nBacklogSavedPend = g_nPendState;
    g_nPendState = PND_BACKLOG;
    for (int k = 0; k < kBacklogButtonCount; ++k)
      if (ButtonSlot* b = BacklogButton(k); b && b->m_Image.m_pPixels) b->m_nPress = 0;
    GreyBackToTitle(true);
  }
  g_pBacklogPage = page;
  return 1;
}

void LeaveBacklog() {
  RedrawLayers(0);
  // Must come before the PND_SLCT test below, which needs the game's state back, and before the
  // saved value is zeroed.
  g_nPendState = KnownPendState(g_nBacklogSavedPend);
  RedrawMessageText(nullptr, 0);
  UpdateScreenRect(0, 0, kVsWidth, nullptr, 0, 0, kVsHeight);
  if (g_nPendState == PND_SLCT) MoveCursorToChoice();
  g_TextSoundLinks.StopVoice();
  g_pBacklogPage = nullptr;
  g_nBacklogSavedPend = 0;
  GreyBackToTitle(false);
}
