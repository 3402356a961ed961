// The window commands: wnd, wbl, wndon, wndoff, cls.
#include <algorithm>
#include <new>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/globals.h"
#include "base/heap.h"
#include "app/system_init.h"
#include "gfx/GrpLoad.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_trans.h"
#include "gfx/present_hooks.h"
#include "platform/cp932.h"
#include "platform/window.h"
#include "scene/cmd_util.h"
#include "scene/scene_links.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/script_context.h"

using namespace scene_cmd;

namespace {

void LoadPicture(GrpImage* image, const char* name) { GrpLoad(image, name, 0, g_pGrpArc, 0, 0); }

// Square cells stacked vertically: height / width cells (at least one).
void SetSquareCells(GrpImage* icon) {
  // A 32 x 128 strip has 4 cells, stored as 3; a width of 0 counts as one cell, which also avoids
  // dividing by zero. The upper limit of 127 is what the int8_t field can hold.
  const int cells = icon->m_nWidth > 0 ? icon->m_nHeight / icon->m_nWidth : 1;
  icon->m_nCellsM1 = static_cast<int8_t>(std::clamp(cells - 1, 0, 127));
  icon->m_nCurCell = 0;
}

void SetFrame(MessageWindow* w, const char* name, int x, int y) {
  LoadPicture(&w->m_Frame, name);
  w->m_Frame.m_nX = ToI16(x);
  w->m_Frame.m_nY = ToI16(y);
  // The window grows to hold the frame and is not shrunk to it: with an 800-wide frame, a 600-wide
  // window becomes 800 and a 1000-wide one stays. The picture must be loaded first, as its size is
  // read here.
  if (w->m_nW < w->m_Frame.m_nWidth) w->m_nW = w->m_Frame.m_nWidth;
  if (w->m_nH < w->m_Frame.m_nHeight) w->m_nH = w->m_Frame.m_nHeight;
}

void SetText(MessageWindow* w, int ox, int oy, int lineGap, int charGap) {
  // The cursor is set to the new origin as well, so that no position from the old layout is kept.
  w->m_nOriginX = w->m_nCurX = ToI16(ox);
  w->m_nOriginY = w->m_nCurY = ToI16(oy);
  w->m_nLineGap = ToU8(lineGap);
  w->m_nCharGap = ToU8(charGap);
}

void SetArea(MessageWindow* w, int left, int top, int width, int height, uint32_t rgb, int opacity) {
  w->m_nAreaLeft = ToI16(left);
  w->m_nAreaTop = ToI16(top);
  w->m_nAreaW = ToI16(width);
  w->m_nAreaH = ToI16(height);
  w->m_nToneR = static_cast<uint8_t>(rgb >> 16);
  w->m_nToneG = static_cast<uint8_t>(rgb >> 8);
  w->m_nToneB = static_cast<uint8_t>(rgb);
  w->m_nOpacity = static_cast<uint8_t>(opacity);
}

// A window button: a three-cell strip at (x, y) relative to the window, state 0.
void LoadButtonPicture(ButtonSlot* b, const char* name, int x, int y) {
  LoadPicture(&b->m_Image, name);
  b->m_Image.m_nCellsM1 = 2;
  b->m_Image.m_nCurCell = 0;
  b->m_nPress = 0;
  b->m_Image.m_nX = ToI16(x);
  b->m_Image.m_nY = ToI16(y);
}

// Slot 2 is the picture, 3 the action, 4 and 5 the position, and 6 to 8 an optional second picture
// with its position. An empty picture name releases the window's buttons instead of adding one.
// Both names are checked before anything is allocated, so a refused statement leaves the list as
// it was.
void AppendWindowButton(MessageWindow* w) {
  const char* name = Str(2);
  if (!IsStr(2)) {
    PictureArg("wnd", 2);
    return;
  }
  if (!name[0]) {
    ReleaseWindowButtons(w);
    return;
  }
  if (!SafeName("wnd", name)) return;
  const char* image2 = nullptr;
  if (Given(6)) {
    image2 = PictureArg("wnd", 6);
    if (!image2) return;
  }
  auto* b = new (ZorAlloc(sizeof(ButtonSlot))) ButtonSlot{};
  LoadButtonPicture(b, name, Int(4), Int(5));
  plat::CopyCut(b->m_szAction, sizeof b->m_szAction, IsStr(3) ? Str(3) : "");
  if (image2) {
    b->m_pImage2 = new (ZorAlloc(sizeof(GrpImage))) GrpImage{};
    LoadPicture(b->m_pImage2, image2);
    b->m_pImage2->m_nX = ToI16(Int(7));
    b->m_pImage2->m_nY = ToI16(Int(8));
  }
  // tail points at the link itself, so an empty list needs no special case, and new buttons go to
  // the end in the order of the statements.
  ButtonSlot** tail = &w->m_pButtons;
  while (*tail) tail = &(*tail)->m_pNext;
  *tail = b;
}

// One sub-command of `wnd` on one window; `one` when the statement named a single window.
void WindowWord(MessageWindow* w, int sub, bool one) {
  switch (sub) {
    case SC_SIZE:
      w->m_nW = ToI16(Int(2));
      w->m_nH = ToI16(Int(3));
      break;
    case SC_POS:
      w->m_nX = ToI16(Int(2));
      w->m_nY = ToI16(Int(3));
      break;
    case SC_TXT:
      SetText(w, Int(2), Int(3), Int(4), Int(5));
      w->m_nLines = ToU8(Int(6));
      w->m_nColumns = ToU8(Int(7));
      break;
    case SC_ADD:
      SetArea(w, Int(2), Int(3), Int(4), Int(5), static_cast<uint32_t>(Int(6)), g_nWindowOpacity & 0xFF);
      break;
    case SC_FRM: {
      // For a single window an empty name takes the frame away. The object is destroyed and built
      // again in place, so its fields start afresh, while the window keeps the size the frame may
      // have given it.
      if (one && IsStr(2) && !Str(2)[0]) {
        GrpImageRelease(&w->m_Frame);
        w->m_Frame.~GrpImage();
        new (&w->m_Frame) GrpImage{};
        break;
      }
      if (const char* name = PictureArg("wnd", 2)) SetFrame(w, name, Int(3), Int(4));
      break;
    }
    case SC_FP:
      if (const char* name = PictureArg("wnd", 2)) {
        LoadPicture(&w->m_PagePrompt.m_Image, name);
        SetSquareCells(&w->m_PagePrompt.m_Image);
        w->m_PagePrompt.m_Image.m_nX = ToI16(Int(3));
        w->m_PagePrompt.m_Image.m_nY = ToI16(Int(4));
        w->m_PagePrompt.m_nPlacement = Int(3) == -1 || Int(4) == -1 ? -1 : 0;
      }
      break;
    case SC_PP:
      if (const char* name = PictureArg("wnd", 2)) {
        LoadPicture(&w->m_LinePrompt.m_Image, name);
        SetSquareCells(&w->m_LinePrompt.m_Image);
      }
      break;
    case SC_BTN:
      if (one) AppendWindowButton(w);
      break;
    default: break;
  }
}

// Numbers outside this set, such as 3, make wnd read its first argument as a count: wnd 4, 3
// builds a table of four windows.
bool IsWindowSubCommand(int sub) { return sub == 1 || sub == 2 || (sub >= 4 && sub <= 9); }

MessageWindow* CurrentOrMessage() {
  MessageWindow* w = CurrentWindow();
  if (!w) Debug("カレントウィンドウが指定されていません。");
  return w;
}

void SaveLoadOff(CZorBase* zor) {
  if (zor && g_nScriptMode == 0) {
    zor->m_bSaveEnabled = 0;
    zor->m_bLoadEnabled = 0;
  }
}

// Progress of a window fade, 0 .. 256 (256 at once while skipping or with effects off).
uint32_t FadeProgress(plat::DWORD start, uint32_t duration) {
  if (SceneSkipping() || g_bSkipEffects) return 256;
  // Halfway, 50 of 100 ms gives 128. The product is taken in 64 bits because elapsed * 256 no
  // longer fits 32 bits from 16,777,216 ms on. The duration must not be 0: wndon replaces that
  // with 100, and wndoff handles it before any fade.
  return static_cast<uint32_t>((static_cast<uint64_t>(static_cast<uint32_t>(ZorClock() - start)) * 256) / duration);
}

// The fade loop of wndon and wndoff: one step per pass once 33 ms have passed since the last
// animation step; false when the program ends or a break was asked for (the command then leaves
// at once).
template <typename Step>
bool RunFade(plat::DWORD start, uint32_t duration, Step step) {
  CZorBase* zor = SceneZor();
  for (;;) {
    if (!PumpOnce()) return false;
    if (zor && ZorClock() - zor->m_dwLastAnimTick < 33) continue;
    const uint32_t progress = FadeProgress(start, duration);
    // The end is tested before the step, so step sees 0 to 255 and the finished picture is left to
    // the caller to copy.
    if (CtrlPressed() || progress >= 256) return true;
    step(progress);
    MarkWholeScreen();
    PresentFrame();
  }
}

void CopyWhole(VirtualScreen* from, VirtualScreen* to) {
  if (from && to) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, from, to);
}

}  // namespace

void Cmd_wnd() {
  const int sub = Int(1);
  if (ArgCount() <= 1 || !IsWindowSubCommand(sub)) {
    int n = Int(0);
    if (n < 1) {
      Debug("wnd 数指定に 0 以下は渡せません。");
      n = 1;
    } else if (n > kMaxTableEntries) {
      ScrMessage(kScrCapDebug, "wnd 数指定は %d までです。", kMaxTableEntries);
      n = kMaxTableEntries;
    }
    MakeWindowTable(n);
    return;
  }
  const int win = Int(0);
  if (win == SC_ALL) {
    if (sub == SC_BTN) return;
    for (int i = 0, n = SceneTableCount(reinterpret_cast<void* const*>(g_ppWindows)); i < n; ++i) {
      WindowWord(g_ppWindows[i], sub, false);
    }
    return;
  }
  MessageWindow* w = WindowAt(win);
  if (!w) {
    IndexMessage("wnd", "ウィンドウ", win);
    return;
  }
  WindowWord(w, sub, true);
}

void Cmd_wbl() {
  MessageWindow* w = BacklogWindow();
  const int sub = Int(0);
  if (sub == 0) {
    // This form needs no backlog window. The message is posted, so it is handled from the queue
    // and not inside this command; its high word, the wheel delta, is 1, meaning forward.
    plat::PostMessage(g_hWnd, plat::WM_MOUSEWHEEL, 0x10000, 0);
    return;
  }
  if (!w) return;
  switch (sub) {
    case SC_SIZE:
      w->m_nW = ToI16(Int(1));
      w->m_nH = ToI16(Int(2));
      break;
    case SC_POS:
      w->m_nX = ToI16(Int(1));
      w->m_nY = ToI16(Int(2));
      break;
    case SC_TXT: {
      SetText(w, Int(1), Int(2), Int(3), Int(4));
      w->m_nColumns = ToU8(Int(5));
      // With a height of 720, an origin of 40 and a pitch of 32, (720 - 80) / 32 gives 20 lines.
      // The height is read now, so the size has to be set before the text layout; a later size
      // does not recount the lines.
      const int pitch = w->m_nLineGap + SceneFontHeight();
      if (pitch > 0) w->m_nLines = ToU8((w->m_nH - 2 * w->m_nOriginY) / pitch);
      break;
    }
    case SC_ADD:
      SetArea(w, Int(1), Int(2), Int(3), Int(4), static_cast<uint32_t>(Int(5)), Int(6) & 0xFF);
      break;
    case SC_FRM:
      if (const char* name = PictureArg("wbl", 1)) SetFrame(w, name, Int(2), Int(3));
      break;
    case SC_BTN: {
      ButtonSlot* b = BacklogButton(Int(2));
      if (!b) break;
      if (const char* name = PictureArg("wbl", 1)) LoadButtonPicture(b, name, Int(3), Int(4));
      break;
    }
    default: break;  // 3, 7, 8 and 10 are accepted and change nothing
  }
}

void Cmd_wndon() {
  MessageWindow* w = CurrentOrMessage();
  if (!w || w->m_nState != kWndErased) return;
  CZorBase* zor = SceneZor();
  w->m_nState = kWndShown;
  const uint32_t duration = Int(0) == 0 ? 100 : static_cast<uint32_t>(Int(0));
  const plat::DWORD start = ZorClock();
  CopyWhole(g_pVs1, g_pVs3);
  RecomposeScene();
  g_SceneLinks.DrawMessageWindow(2, w, 1);
  SetScenePendState(kPendEffect);
  SaveLoadOff(zor);
  const bool done = RunFade(start, duration, [](uint32_t progress) {
    // Each step starts again from vs3, the picture before the fade; blending onto the last result
    // would add the steps up. At progress 128, vs2 is mixed in by half.
    CopyWhole(g_pVs3, g_pVs4);
    if (CBuffer* vs4 = ScreenPixels(g_pVs4)) {
      PixBltConstAlpha(vs4, ScreenPixels(g_pVs2), 0, 0, kVsWidth, kVsHeight, 0, 0, static_cast<int>(progress));
    }
  });
  if (!done) return;
  // The last step drawn stays below 256, so the finished picture is copied over whole here.
  CopyWhole(g_pVs2, g_pVs4);
  RecomposeScene();
  CopyWhole(g_pVs2, g_pVs3);
  ClearScenePendKeepBacklog();
  if (zor && g_nScriptMode == 0) {
    zor->m_bSaveEnabled = 1;
    zor->m_bLoadEnabled = 1;
  }
  g_bFrameStepReady = 0;
  MarkWholeScreen();
}

void Cmd_wndoff() {
  MessageWindow* w = CurrentOrMessage();
  if (!w || w->m_nState != kWndShown) return;
  CZorBase* zor = SceneZor();
  w->m_nState = kWndErased;
  // 0 means at once here, unlike in wndon, where it becomes 100 ms. This path returns before the
  // pending state is set, so it has none to clear.
  if (Int(0) == 0) {
    CopyWhole(g_pVs1, g_pVs4);
    DrawWeatherAndOverlay(g_pVs4, 1);
    MarkWholeScreen();
    return;
  }
  const uint32_t duration = static_cast<uint32_t>(Int(0));
  const plat::DWORD start = ZorClock();
  // vs4 is kept in vs3 as the start of the dissolve, because the steps write over vs4; a progress
  // of 64 mixes at 0.25.
  CopyWhole(g_pVs4, g_pVs3);
  RecomposeScene();
  SetScenePendState(kPendEffect);
  SaveLoadOff(zor);
  const bool done = RunFade(start, duration, [](uint32_t progress) {
    CBuffer* vs4 = ScreenPixels(g_pVs4);
    CBuffer* vs3 = ScreenPixels(g_pVs3);
    CBuffer* vs2 = ScreenPixels(g_pVs2);
    if (vs4 && vs3 && vs2) PixTransCrossDissolve(vs4, vs3, vs2, static_cast<float>(progress) / 256.0f);
  });
  if (!done) return;
  CopyWhole(g_pVs2, g_pVs3);
  ClearScenePendKeepBacklog();
  Cmd_saveenable();
  Cmd_loadenable();
  g_bFrameStepReady = 0;
  MarkWholeScreen();
}

void Cmd_cls() {
  const int win = Int(0);
  MessageWindow* w = WindowAt(win);
  // Set before the window is checked, so a bad index resets it too.
  g_nCommandId = -1;
  if (!w) {
    IndexMessage("cls", "ウィンドウ", win);
    return;
  }
  w->m_nCurX = w->m_nOriginX;
  w->m_nCurY = w->m_nOriginY;
  w->m_nColumn = 0;
  w->m_nLine = 0;
  CZorBase* zor = SceneZor();
  // Remembered before the flag is cleared, since it decides twice: the layers are redrawn before
  // the window, and afterwards the whole screen is marked instead of just the window's rectangle.
  const bool reshown = zor && zor->m_bWindowsHidden == 1;
  if (reshown) {
    RedrawLayers(0);
    zor->m_bWindowsHidden = 0;
  }
  g_SceneLinks.DrawMessageWindow(1, w, 3);
  if (reshown) MarkWholeScreen();
  else UpdateScreenRect(w->m_nX, w->m_nY, w->m_nW, nullptr, w->m_nX, w->m_nY, w->m_nH);
}
