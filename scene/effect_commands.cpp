#include "scene/effect_commands.h"

#include <cstdio>
#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/globals.h"
#include "gfx/GrpLoad.h"
#include "gfx/VirtualScreen.h"
#include "gfx/present_hooks.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_frame.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/command_table.h"
#include "script/commands.h"
#include "script/named_node.h"
#include "script/scr_args.h"
#include "script/scr_message.h"
#include "script/script_context.h"

namespace {

constexpr int32_t kDefaultMs = 1000;
constexpr int32_t kDefaultWipePeriod = 12;
constexpr int32_t kNon = 0xFFF3;  // NON: keep the sprite's current x

int32_t Duration(int32_t ms) { return ms <= 0 ? kDefaultMs : ms; }
int32_t Now() { return static_cast<int32_t>(ZorClock()); }

int WindowCount() { return SceneTableCount(reinterpret_cast<const void* const*>(g_ppWindows)); }

void EraseWindows() {
  for (int i = 0; i < WindowCount(); ++i) g_ppWindows[i]->m_nState = kWndErased;
}

// After a command queued its effect: the script waits for it, and in script mode 0 neither
// saving nor loading is allowed until the runner ends it.
void WaitForEffect() {
  g_nPendState = PND_EFFECT;
  if (g_nScriptMode == 0) {
    if (CZorBase* zor = SceneZor()) {
      zor->m_bSaveEnabled = 0;
      zor->m_bLoadEnabled = 0;
    }
  }
}

void HideWindowsForEffect() {
  EraseWindows();
  if (CZorBase* zor = SceneZor()) zor->m_bWindowsHidden = 1;
}

// The sprite's alignment (0 left, 1 centre, 2 right) applied to an x: subtracted, or added for
// the effect whose direction runs the other way.
int32_t AlignX(const GrpImage* s, int32_t x, int sign) {
  int32_t by = 0;
  if (s->m_nAlign == 1) by = s->m_nWidth / 2;
  if (s->m_nAlign == 2) by = s->m_nWidth;
  return x - sign * by;
}

// The sprite of a command, or null after the box: an index outside the table, or -1 where the
// effect has no whole-screen form.
GrpImage* CommandSprite(const char* word, int32_t s, bool screenAllowed, bool* wholeScreen) {
  *wholeScreen = false;
  if (s == -1 && screenAllowed) {
    *wholeScreen = true;
    return nullptr;
  }
  GrpImage* sprite = SpriteAt(s);
  if (!sprite) ScrMessage(kScrCapDebug, "%s: スプライト番号 %d は使えません。", word, s);
  return sprite;
}

bool ScreenWideEffect(int32_t type) {
  return type == 11 || type == 12 || type == 16 || type == 17 || type == 18 || type == 19 ||
         (type >= 20 && type <= 27) || type == 29;
}

bool KnownEfType(int32_t type) { return type >= 1 && type <= 30 && type != 10 && type != 13 && type != 14 && type != 15; }

// A picture name given to a command must name a picture, not a place.
bool NameHasPath(const char* name) {
  return std::strchr(name, '/') || std::strchr(name, '\\') || std::strchr(name, ':') || std::strstr(name, "..");
}

void LoadForEffect(int32_t s, const char* picture, int32_t x, int32_t y) { ShowSprite(s, picture, x, y, 0, 0); }

}  // namespace

void Cmd_ef() {
  const int32_t s = ScrArgInt(0), type = ScrArgInt(1);
  int32_t x = ScrArgInt(2);
  const int32_t y = ScrArgInt(3), a4 = ScrArgInt(4), ms = Duration(ScrArgInt(5));
  const int32_t a6 = ScrArgInt(6), a7 = ScrArgInt(7);
  if (!KnownEfType(type)) {
    // Nothing is queued for these types, so nothing waits either.
    ScrMessage(kScrCapDebug, "ef: 効果の種類 %d はありません。", type);
    return;
  }
  bool whole = false;
  GrpImage* sp = CommandSprite("ef", s, ScreenWideEffect(type), &whole);
  if (!sp && !whole) return;
  if ((type == 6 || type == 8) && NameHasPath(ScrArgStr(4))) {
    ScrMessage(kScrCapDebug, "ef: 画像名 %s は使えません。", ScrArgStr(4));
    return;
  }
  const int32_t start = Now();
  switch (type) {
    case 1: case 2: case 3: case 4:
      SetEffect(38 + type, s, AlignX(sp, x, 1), y, a4, ms, start);
      break;
    case 6:
      LoadForEffect(s, ScrArgStr(4), a6, a7);
      [[fallthrough]];
    case 5: case 7: {
      x = AlignX(sp, x, 1);
      const int32_t code = type == 5 ? 43 : type == 6 ? 44 : 45;
      SetEffect(code, s, sp->m_nX, sp->m_nY, x - sp->m_nX, y - sp->m_nY, ms, start);
      break;
    }
    case 8:
      LoadForEffect(s, ScrArgStr(4), x, y);
      SetEffect(46, s, sp->m_nX, sp->m_nY, a6, 0, ms, start);
      break;
    case 9:
      SetEffect(47, s, sp->m_nX, sp->m_nY, a6, 0, ms, start);
      break;
    case 11: SetEffect(48, s); break;
    case 12: SetEffect(49, s); break;
    case 16: SetEffect(50, s); break;
    case 17: SetEffect(51, s); break;
    case 18: case 19: case 29: {
      const int32_t code = type == 18 ? 52 : type == 19 ? 53 : 63;
      SetEffect(code, s, x, y, a4 / 33, a4, start);
      break;
    }
    case 28: SetEffect(62, s); break;
    case 30:
      SetEffect(64, s, AlignX(sp, x, -1), y, ms, start, a4);
      break;
    default:  // 20 .. 27
      SetEffect(54 + (type - 20), s);
      break;
  }
  // The shakes and scrolls redraw the text over the moving picture; the others hide it.
  if ((type >= 11 && type <= 19) || type == 29) {
    if (MessageWindow* w = CurrentWindow()) w->m_nState = kWndShown;
  } else {
    HideWindowsForEffect();
  }
  WaitForEffect();
}

void Cmd_efex() {
  const int32_t s = ScrArgInt(0), type = ScrArgInt(1);
  int32_t x = ScrArgInt(2);
  const int32_t y = ScrArgInt(3);
  if (type >= 1 && type <= 3) {
    // Starts the moves added before it; records 1 .. 7 stay as they are.
    g_EffectQueue[0] = EffectRecord{64 + type, {Duration(x), Now(), 0, 0, 0, 0, 0, 0}};
    HideWindowsForEffect();
    WaitForEffect();
    return;
  }
  if (type < 11 || type > 13) {
    ScrMessage(kScrCapDebug, "efex: 効果の種類 %d はありません。", type);
    return;
  }
  bool whole = false;
  GrpImage* sp = CommandSprite("efex", s, false, &whole);
  if (!sp) return;
  if (type == 12) {
    if (NameHasPath(ScrArgStr(4))) {
      ScrMessage(kScrCapDebug, "efex: 画像名 %s は使えません。", ScrArgStr(4));
      return;
    }
    LoadForEffect(s, ScrArgStr(4), ScrArgInt(5), ScrArgInt(6));
  }
  if (type == 11 && x == kNon)
    x = sp->m_nX;
  else
    x = AlignX(sp, x, 1);
  // An eighth move has no record left and is dropped.
  AddEffect(57 + type, s, sp->m_nX, sp->m_nY, x, y);
}

namespace {

// bout, bin, wout, win: the windows go, then the fade runs over the recomposed scene.
void QueueFade(int32_t code) {
  const int32_t ms = Duration(ScrArgInt(0));
  RecomposeScene();
  for (int i = 0; i < WindowCount(); ++i) {
    MessageWindow* w = g_ppWindows[i];
    if (w->m_nState != kWndShown) continue;
    if (w->m_nW > 0 && w->m_nH > 0) {
      if (g_pVs2 && g_pVs4)
        vsCopyRect(w->m_nX, w->m_nY, w->m_nX + w->m_nW - 1, w->m_nY + w->m_nH - 1, w->m_nX, w->m_nY, g_pVs2, g_pVs4);
      UpdateScreenRect(w->m_nX, w->m_nY, w->m_nW, nullptr, w->m_nX, w->m_nY, w->m_nH);
    }
    w->m_nState = kWndErased;
  }
  if (code == EFC_WHITE_IN && g_pVs4) vsClear(g_pVs4, 0xFFFFFF);
  SetEffect(code, ms, Now());
  WaitForEffect();
}

}  // namespace

void Cmd_bout() { QueueFade(EFC_BLACK_OUT); }
void Cmd_bin() { QueueFade(EFC_BLACK_IN); }
void Cmd_wout() { QueueFade(EFC_WHITE_OUT); }
void Cmd_win() { QueueFade(EFC_WHITE_IN); }

namespace {

// The wipes' period in pixels: 12 when none is given, at most the screen's side it runs across.
int32_t WipePeriod(int32_t type, int32_t a1) {
  if (a1 <= 0) return kDefaultWipePeriod;
  const bool across = type == 10 || type == 11 || type == 15 || type == 16;
  const int32_t side = across ? 1280 : 720;
  return a1 > side ? side : a1;
}

void LoadMask(const char* name) {
  char file[64];
  std::snprintf(file, sizeof file, "%.59s.msk", name);
  if (g_pMaskPicture && g_pMaskPicture[0] && g_pMaskPicture[0] != SceneTableEnd<GrpImage>())
    GrpLoad(g_pMaskPicture[0], file, 6, g_pGrpArc, 0, 0);
}

}  // namespace

void Cmd_ud() {
  const int32_t type = ScrArgInt(0);
  if (type == 0) {
    RecomposeScene();
    SetEffect(EFC_CUT, 0, 0, 1280, 720);
    WaitForEffect();
    return;
  }
  if (type == 2 && NameHasPath(ScrArgStr(1))) {
    ScrMessage(kScrCapDebug, "ud: マスク名 %s は使えません。", ScrArgStr(1));
    return;
  }
  if (g_pVs1 && g_pVs3 && g_pVs4) {
    vsCopyRect(0, 0, 1279, 719, 0, 0, g_pVs1, g_pVs3);
    vsCopyRect(0, 0, 1279, 719, 0, 0, g_pVs1, g_pVs4);
  }
  if (type == 2) LoadMask(ScrArgStr(1));
  RecomposeScene();
  int32_t code = EFC_CUT, p5 = 0, p6 = 0;
  if (type == 1) {
    code = EFC_CROSSFADE;
    p5 = Duration(ScrArgInt(1));
    p6 = Now();
  } else if (type == 2) {
    code = EFC_MASK;
    p5 = Duration(ScrArgInt(2));
    p6 = Now();
  } else if (type >= 10 && type <= 13) {
    code = type - 1;
    p5 = WipePeriod(type, ScrArgInt(1));
  } else if (type >= 15 && type <= 18) {
    code = type - 2;
    p5 = WipePeriod(type, ScrArgInt(1));
  } else if (type >= 19 && type <= 39) {
    code = type - 2;
    p5 = Duration(ScrArgInt(1));
    p6 = Now();
  }
  SetEffect(code, 0, 0, 1280, 720, p5, p6);
  EraseWindows();
  WaitForEffect();
}

void InstallEffectCommands() {
  struct Entry {
    const char* word;
    ScrCommandHandler handler;
  };
  static const Entry kEntries[] = {{"ef", Cmd_ef},     {"efex", Cmd_efex}, {"bout", Cmd_bout}, {"bin", Cmd_bin},
                                   {"wout", Cmd_wout}, {"win", Cmd_win},   {"ud", Cmd_ud}};
  for (const Entry& e : kEntries) {
    const int id = FindStringInTable(g_apszCommandNames, e.word);
    if (id >= 0) g_apfnCommandHandlers[id] = e.handler;
  }
}
