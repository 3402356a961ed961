#include "scene/message_window.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/game_calls.h"
#include "base/globals.h"
#include "gfx/pix_blend.h"
#include "gfx/present_hooks.h"
#include "platform/window.h"
#include "scene/scene_links.h"
#include "scene/scene_frame.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "script/script_context.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"

namespace {

VirtualScreen* ScreenOfBits(const uint8_t* bits) {
  for (VirtualScreen* vs : {g_pVs1, g_pVs2, g_pVs3, g_pVs4})
    if (vs && vs->m_pBits == bits) return vs;
  return nullptr;
}

// Copies (x, y, w, h) between two screens' pixels, clipped to the screen.
void CopyArea(uint8_t* dst, const uint8_t* src, int x, int y, int w, int h) {
  if (!dst || !src || w <= 0 || h <= 0) return;
  const ScreenRect r{x, y, x + w - 1, y + h - 1};
  PixCopyScreenRect2(&r, dst, src);
}

struct Area {
  int x, y, w, h;
  bool Within(const Area& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
};

// Copies the areas, one after another, from the same source: an area inside another of the list
// would only copy the same pixels again, so it is left out (of two equal areas the first is kept).
void CopyAreas(uint8_t* dst, const uint8_t* src, const std::vector<Area>& areas) {
  for (size_t i = 0; i < areas.size(); ++i) {
    const Area& a = areas[i];
    if (a.w <= 0 || a.h <= 0) continue;
    bool covered = false;
    for (size_t j = 0; j < areas.size() && !covered; ++j) {
      const Area& o = areas[j];
      covered = j != i && o.w > 0 && o.h > 0 && a.Within(o) && (!o.Within(a) || j < i);
    }
    if (!covered) CopyArea(dst, src, a.x, a.y, a.w, a.h);
  }
}

int CellHeight(const GrpImage& image) { return image.m_nHeight / std::max(1, image.m_nCellsM1 + 1); }

bool Inside(const plat::POINT& p, int x, int y, int w, int h) { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }

bool IsLitAutoButton(const ButtonSlot* b) { return g_bAutoMode == 1 && std::strcmp(b->m_szAction, "automode") == 0; }

bool ButtonUnder(const MessageWindow* w, const ButtonSlot* b, const plat::POINT& p) {
  return Inside(p, w->m_nX + b->m_Image.m_nX, w->m_nY + b->m_Image.m_nY, b->m_Image.m_nWidth, CellHeight(b->m_Image));
}

CZorBase* Zor() { return g_cApp.m_pZor; }

// The second picture's rectangle relative to the current window: the layers, then the frame.
void HideSecondPicture(const MessageWindow* w, const ButtonSlot* b, uint8_t* target, const uint8_t* source) {
  const GrpImage* p2 = b->m_pImage2;
  if (!p2) return;
  CopyArea(target, source, w->m_nX + p2->m_nX, w->m_nY + p2->m_nY, p2->m_nWidth, p2->m_nHeight);
  g_SceneLinks.RestoreWindowRect(p2->m_nX, p2->m_nY, p2->m_nX + p2->m_nWidth - 1, p2->m_nY + p2->m_nHeight - 1,
                                 target, w->m_nX + p2->m_nX, w->m_nY + p2->m_nY);
  UpdateScreenRect(w->m_nX + p2->m_nX, w->m_nY + p2->m_nY, p2->m_nWidth, nullptr, w->m_nX + p2->m_nX,
                   w->m_nY + p2->m_nY, p2->m_nHeight);
}

void DrawButtons(MessageWindow* w, int sourcePair, int targetPair) {
  VirtualScreen* target = ScreenOfPair(targetPair);
  VirtualScreen* source = ScreenOfPair(sourcePair);
  plat::POINT p{-1, -1};
  const bool foreground = g_hWnd && plat::GetActiveWindow() == g_hWnd;
  if (foreground) GetCursorGamePos(&g_cApp, &p);
  const bool onScreen = foreground && p.x >= 1 && p.x <= 1279 && p.y >= 1 && p.y <= 719;
  ButtonSlot* hit = nullptr;
  if (onScreen)
    for (ButtonSlot* b = w->m_pButtons; b; b = b->m_pNext)
      if (ButtonUnder(w, b, p)) hit = b;
  for (ButtonSlot* b = w->m_pButtons; b; b = b->m_pNext) {
    if (b == hit) continue;
    GrpImage& im = b->m_Image;
    DrawSpriteOnScreen(&im, w->m_nX + im.m_nX, w->m_nY + im.m_nY, IsLitAutoButton(b) ? 2 : 0, im.m_nCellsM1, targetPair,
                       sourcePair);
    if (onScreen) HideSecondPicture(w, b, g_pVs4Bits, g_pVs2Bits);
    else HideSecondPicture(w, b, target ? target->m_pBits : nullptr, source ? source->m_pBits : nullptr);
  }
  if (!hit) return;
  GrpImage& im = hit->m_Image;
  const int cell = hit->m_nPress == 2 || IsLitAutoButton(hit) ? 2 : 1;
  DrawSpriteOnScreen(&im, w->m_nX + im.m_nX, w->m_nY + im.m_nY, cell, im.m_nCellsM1, targetPair, sourcePair);
  if (GrpImage* p2 = hit->m_pImage2)
    DrawSprite(p2, w->m_nX + p2->m_nX, w->m_nY + p2->m_nY, target, 0, p2->m_nCellsM1, 255, 0, 1);
}

}  // namespace

void DrawNamePlate(MessageWindow* w, uint8_t* target, const uint8_t* source) {
  if (!w || !target) return;
  CZorBase* zor = Zor();
  if (!source) source = zor && zor->m_nRasterState != 0 ? g_pVs2Bits : g_pVs3Bits;
  PictureHolder* name = zor ? zor->m_pNameWindow : nullptr;
  PictureHolder* cell = zor ? zor->m_pNameCell : nullptr;
  const bool cellLoaded = cell && cell->m_bLoaded;
  const bool nameLoaded = name && name->m_pPicture;
  const int x = w->m_nX + kNamePlateX, y = w->m_nY + kNamePlateY;
  const int pw = cellLoaded ? cell->Width() : nameLoaded ? name->Width() : 0;
  const int ph = cellLoaded ? cell->Height() : nameLoaded ? name->Height() : 0;
  CopyArea(target, source, x, y, pw, ph);
  if (!nameLoaded) return;
  VirtualScreen* vs = ScreenOfBits(target);
  if (CBuffer* dst = vs ? ScreenPixels(vs) : nullptr)
    PixBltAlphaOpacity(dst, name->m_pPicture, x, y, name->Width(), name->Height(), 0, 0, g_nWindowOpacity * 255 / 100);
}

void DrawMessageWindow(int sourcePair, MessageWindow* w, int targetPair) {
  if (!w) return;
  VirtualScreen* target = ScreenOfPair(targetPair);
  VirtualScreen* source = ScreenOfPair(sourcePair);
  if (!target || !source) return;
  CZorBase* zor = Zor();
  // The corner where a name cell (or the name window) may have been drawn.
  PictureHolder* cell = zor ? zor->m_pNameCell : nullptr;
  PictureHolder* name = zor ? zor->m_pNameWindow : nullptr;
  std::vector<Area> bare;
  if (cell && cell->m_bLoaded) bare.push_back({w->m_nX, w->m_nY, cell->Width(), cell->Height()});
  else if (name && name->m_pPicture) bare.push_back({w->m_nX, w->m_nY, name->Width(), name->Height()});
  bare.push_back({w->m_nX + w->m_nAreaLeft, w->m_nY + w->m_nAreaTop, w->m_nAreaW, w->m_nAreaH});
  // Drawn from the composed layers, the target may still hold the window as it was last drawn,
  // its page of text included (a page that ends in a still scene, a load): the frame is blended at
  // its opacity, so it goes over the bare layers, under the whole window and the whole frame, never
  // over itself. (Into freshly composed layers, as wndon draws, the target holds no window.)
  if (source == g_pVs2) {
    bare.push_back({w->m_nX, w->m_nY, w->m_nW, w->m_nH});
    if (w->m_Frame.m_pPixels)
      bare.push_back({w->m_nX + w->m_Frame.m_nX, w->m_nY + w->m_Frame.m_nY, w->m_Frame.m_nWidth, w->m_Frame.m_nHeight});
  }
  CopyAreas(target->m_pBits, source->m_pBits, bare);
  if (w->m_Frame.m_pPixels)
    DrawSprite(&w->m_Frame, w->m_nX + w->m_Frame.m_nX, w->m_nY + w->m_Frame.m_nY, target, 0, w->m_Frame.m_nCellsM1,
               g_nWindowOpacity * 255 / 100, 0, 1);
  DrawButtons(w, sourcePair, targetPair);
  if (g_nScriptMode != 2) DrawNamePlate(w, target->m_pBits, source->m_pBits);
}

void PresentWindowRect(const MessageWindow* w) {
  if (w) UpdateScreenRect(w->m_nX, w->m_nY, w->m_nW, nullptr, w->m_nX, w->m_nY, w->m_nH);
}

void ShowMessageWindow(MessageWindow* w, int present) {
  if (!w) return;
  CZorBase* zor = Zor();
  const bool reshown = zor && zor->m_bWindowsHidden;
  if (reshown) {
    RedrawLayers(0);
    zor->m_bWindowsHidden = 0;
  }
  DrawMessageWindow(1, w, 3);
  if (present != 1) return;
  if (reshown) UpdateScreenRect(0, 0, kVsWidth, nullptr, 0, 0, kVsHeight);
  else PresentWindowRect(w);
}

void OpenSaveMenu() {
  CZorBase* zor = Zor();
  if (!zor || !zor->m_bSaveEnabled) return;
  if (g_GameCalls.screens->RunSaveMenu(zor) && g_nPendState == PND_SLCT) MoveCursorToChoice();
}

// 1 when a game was loaded.
static int OpenLoadMenuResult() {
  CZorBase* zor = Zor();
  if (!zor || !zor->m_bLoadEnabled) return 0;
  const int loaded = g_GameCalls.screens->RunLoadMenu(zor);
  if (g_nPendState == PND_SLCT) MoveCursorToChoice();
  return loaded;
}

void OpenLoadMenu() { OpenLoadMenuResult(); }

int OnWindowButton(int mode) {
  MessageWindow* w = CurrentWindow();
  if (!w) return 0;
  plat::POINT p{0, 0};
  GetCursorGamePos(&g_cApp, &p);
  ButtonSlot* hit = nullptr;
  for (ButtonSlot* b = w->m_pButtons; b && !hit; b = b->m_pNext)
    if (b->m_Image.m_nCurCell != 3 && ButtonUnder(w, b, p)) hit = b;
  if (!hit) return 0;
  if (mode == 0) return 1;
  GrpImage& im = hit->m_Image;
  DrawSpriteOnScreen(&im, w->m_nX + im.m_nX, w->m_nY + im.m_nY, 2, im.m_nCellsM1, 3, 1);
  UpdateScreenRect(w->m_nX + im.m_nX, w->m_nY + im.m_nY, im.m_nWidth, nullptr, w->m_nX + im.m_nX, w->m_nY + im.m_nY,
                   CellHeight(im));
  hit->m_nPress = 2;
  if (mode == 1) return 1;
  CZorBase* zor = Zor();
  char a[sizeof hit->m_szAction];
  std::memcpy(a, hit->m_szAction, sizeof a);
  a[sizeof a - 1] = '\0';
  bool keepPress = false;  // a loaded game replaced the window and its buttons
  if (std::strcmp(a, "savemenu") == 0) {
    OpenSaveMenu();
  } else if (std::strcmp(a, "loadmenu") == 0) {
    keepPress = OpenLoadMenuResult() != 0;
  } else if (std::strcmp(a, "calllog") == 0) {
    plat::PostMessage(g_hWnd, plat::WM_MOUSEWHEEL, 0x10000, 0);
  } else if (std::strcmp(a, "startskip") == 0) {
    if (g_nSkipState != 0) ToggleSkipMode();
  } else if (std::strcmp(a, "quicksave") == 0) {
    if (zor) g_GameCalls.screens->QuickSave(zor);
  } else if (std::strcmp(a, "quickload") == 0) {
    if (zor) g_GameCalls.screens->QuickLoad(zor);
  } else if (std::strcmp(a, "automode") == 0) {
    g_bAutoMode = g_bAutoMode != 1 ? 1 : 0;
  } else if (std::strcmp(a, "config") == 0) {
    if (zor) g_GameCalls.screens->RunConfigMode(zor);
  } else if (std::strcmp(a, "stigma") == 0) {
    if (zor) g_GameCalls.screens->RunStigmaMode(zor, 0);
  }
  // A screen may have loaded a game, which replaces the windows: the button is touched again only
  // when it is still one of the current window's.
  if (!keepPress && (w = CurrentWindow()) != nullptr)
    for (ButtonSlot* b = w->m_pButtons; b; b = b->m_pNext)
      if (b == hit) b->m_nPress = 0;
  return 1;
}

// The frame's forms: a window by index redrawn without text and nothing presented; the press and
// the release of a window button.
void ShowMessageWindow(int w) { ShowMessageWindow(WindowAt(w), 0); }
int OnWindowButton(int pressOnly, int source) { return OnWindowButton(pressOnly ? 1 : 2); }
