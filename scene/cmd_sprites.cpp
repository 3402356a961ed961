// The sprite commands: spr, ch, bg, chon, choff, bgon, cgon, bgoff/cgoff, fill, anmnum, mono.
#include <algorithm>
#include <cstdio>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "base/globals.h"
#include "base/heap.h"
#include "gfx/GrpLoad.h"
#include "gfx/picture_format.h"
#include "gfx/sprite_color_filter.h"
#include "scene/cmd_util.h"
#include "scene/scene_links.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/commands.h"
#include "script/scene_calls.h"
#include "script/named_node.h"
#include "script/script_lists.h"

using namespace scene_cmd;

namespace {

// The largest picture a script may ask buffers for: a screen-sized strip of 64 cells.
constexpr int64_t kMaxBufferPixels = int64_t{1280} * 720 * 64;

// New buffers of w x h for a sprite (a palette, 32-bit pixels and an alpha plane); the picture it
// held is released and drawn no more until a picture is loaded.
void GiveSpriteBuffers(GrpImage* s, int w, int h, bool alpha) {
  if (w < 0 || h < 0 || w > 32767 || h > 32767 || int64_t{w} * h > kMaxBufferPixels) {
    ScrMessage(kScrCapDebug, "バッファの大きさ %d × %d は大きすぎます。", w, h);
    return;
  }
  const size_t n = static_cast<size_t>(w) * static_cast<size_t>(h);
  uint8_t* pal = static_cast<uint8_t*>(ZorTryAlloc(1024));
  uint8_t* px = static_cast<uint8_t*>(ZorTryAlloc(n * 4 + 1));
  uint8_t* al = alpha ? static_cast<uint8_t*>(ZorTryAlloc(n + 1)) : nullptr;
  if (!pal || !px || (alpha && !al)) {
    ZorFree(pal);
    ZorFree(px);
    ZorFree(al);
    ScrMessage(kScrCapDebug, "バッファ %d × %d を作れませんでした。", w, h);
    return;
  }
  GrpImageRelease(s);
  s->m_pPalette = pal;
  s->m_pPixels = px;
  s->m_pAlpha = al;
  s->m_nWidth = static_cast<int16_t>(w);
  s->m_nHeight = static_cast<int16_t>(h);
  s->m_nKind = 0;
  s->m_nFrames = s->m_nSequences = s->m_nCurSeq = s->m_nCurStep = 0;
  s->m_nCellsM1 = 0;
  s->m_nCurCell = 0;
}

// The sub-commands of `ch` and `bg` on one sprite; `all` for the form with -1.
void SetSpriteWord(GrpImage* s, int sub, int a, int b, bool all) {
  switch (sub) {
    case SC_SIZE: GiveSpriteBuffers(s, a, b, true); break;
    case SC_POS:
      s->m_nX = ToI16(a);
      s->m_nY = ToI16(b);
      break;
    case SC_SYS: s->m_nClass = static_cast<uint8_t>(a >= 0 && a <= 3 ? a : 0); break;
    case 5: s->m_nBlend = static_cast<uint8_t>(a >= 0 && a <= (all ? 3 : 5) ? a : 0); break;
    case SC_PNT: s->m_nAlign = static_cast<uint8_t>(a == 1 || a == 2 ? a : 0); break;
    default: break;
  }
}

int SpriteCount() { return SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites)); }

// Sprite 0, or null after a message when there is no sprite table.
GrpImage* Background(const char* cmd) {
  GrpImage* s0 = SpriteAt(0);
  if (!s0) ScrMessage(kScrCapDebug, "%s コマンドの前に spr コマンドでスプライトを用意してください。", cmd);
  return s0;
}

void KeepLayersWhenAnimated() {
  if ((IsAnimatedSpriteShown(-3) || IsAnimatedSpriteShown(-4)) && g_pVs2 && g_pVs3) {
    vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs2, g_pVs3);
  }
}

void HideBackground() {
  GrpImage* s0 = SpriteAt(0);
  if (!s0) return;
  KeepLayersWhenAnimated();
  s0->m_szName[0] = 0;
}

// bgon and cgon: the picture into sprite 0 through the colour filter.
GrpImage* LoadBackground(const char* cmd, const char* badArg) {
  if (!IsStr(0)) {
    Debug(badArg);
    return nullptr;
  }
  if (!SafeName(cmd, Str(0))) return nullptr;
  GrpImage* s0 = Background(cmd);
  if (!s0) return nullptr;
  KeepLayersWhenAnimated();
  GrpLoad(s0, Str(0), 0, g_pGrpArc, 1, 1);
  return s0;
}

void PlaceBackground(GrpImage* s0) {
  s0->m_nX = ToI16(Int(1));
  s0->m_nY = ToI16(Int(2));
  g_nFillColor = 0;
}

// The first frame number of a sequence, and the frame at a step of another (-1 when absent).
int FrameOf(const GrpImage* s, int seq, int step) {
  StepEntry e;
  if (!s->m_pStepTable || !FindStepEntry(s->m_pStepTable, s->m_nStepTableSize, seq, &e) || e.length == 0) return -1;
  return e.Number(std::clamp(step, 0, e.length - 1));
}

}  // namespace

void Cmd_spr() {
  int n = Int(0);
  if (n < 1) return;
  if (n > kMaxTableEntries) {
    ScrMessage(kScrCapDebug, "spr 数指定は %d までです。", kMaxTableEntries);
    n = kMaxTableEntries;
  }
  MakeSpriteTable(n);
}

void Cmd_ch() {
  const int s = Int(0), sub = Int(1), a = Int(2), b = Int(3);
  const int count = SpriteCount();
  if (s == SC_ALL) {
    for (int i = 1; i < count; ++i) SetSpriteWord(g_ppSprites[i], sub, a, b, true);
    return;
  }
  if (s < 1 || s >= count) {
    Debug("ch コマンドのスプライト指定が間違っています。");
    return;
  }
  SetSpriteWord(g_ppSprites[s], sub, a, b, false);
}

void Cmd_bg() {
  GrpImage* s0 = Background("bg");
  if (!s0) return;
  const int sub = Int(0);
  if (sub == SC_SIZE || sub == SC_POS) SetSpriteWord(s0, sub, Int(1), Int(2), false);
}

void Cmd_chon() {
  if (!IsStr(1)) {
    Debug("chonコマンドに不正な引数が渡されました。");
    return;
  }
  if (!SafeName("chon", Str(1))) return;
  const int s = Int(0);
  if (!SpriteAt(s)) {
    IndexMessage("chon", "スプライト", s);
    return;
  }
  ShowSprite(s, Str(1), Int(2), Int(3), Int(4), Int(5));
}

void Cmd_choff() {
  const int s = Int(0);
  if (s != SC_ALL && !SpriteAt(s)) {
    IndexMessage("choff", "スプライト", s);
    return;
  }
  HideSprite(s);
}

void Cmd_bgon() {
  if (GrpImage* s0 = LoadBackground("bgon", "bgonコマンドに不正な引数が渡されました。")) PlaceBackground(s0);
}

void Cmd_cgon() {
  // The rest of the statement is not run after a bad picture argument: nothing else is done.
  GrpImage* s0 = LoadBackground("cgon", "cgonコマンドに不正な引数が渡されました。");
  if (!s0) return;
  // The picture is recorded as seen for the gallery.
  NamedNode* seen = NamedListFind(g_pGlobalVars, Str(0));
  if (seen) {
    NodeSetInt(seen, 1);
  } else {
    const int32_t one = 1;
    NamedListAppend(Str(0), g_pGlobalVars, '%', &one);
  }
  ScrGetCalls().save->SaveGlobalVars();
  PlaceBackground(s0);
}

void Cmd_bgoff() { HideBackground(); }

void Cmd_fill() {
  HideBackground();
  g_nFillColor = (static_cast<uint32_t>(Int(0) & 0xFF) << 16) | (static_cast<uint32_t>(Int(1) & 0xFF) << 8) |
                 static_cast<uint32_t>(Int(2) & 0xFF);
}

void Cmd_mono() {
  g_nColorFilter = Int(0) + 1;
  if (g_nColorFilter == 0) return;
  for (int i = 0, n = SpriteCount(); i < n; ++i) ApplyColorFilter(g_ppSprites[i], g_nColorFilter);
}

void Cmd_anmnum() {
  const int s = Int(0);
  GrpImage* sprite = SpriteAt(s);
  if (!sprite) {
    IndexMessage("anmnum", "スプライト", s);
    return;
  }
  if (sprite->m_nSequences == 0) return;
  const int n = std::clamp(Int(1), 0, sprite->m_nSequences - 1);
  if (n == sprite->m_nCurSeq) return;
  CZorBase* zor = SceneZor();
  const bool screenChanging = zor && zor->m_bScreenChanging == 1;
  if (!SceneSkipping() && !screenChanging && zor) {
    // The switch waits until the running sequence shows the new one's first frame, so that the
    // change is seamless; at most 151 steps.
    const int first = FrameOf(sprite, n, 0);
    bool ctrl = false;
    for (int steps = 0;;) {
      if (!g_cApp.PumpFrame() || zor->m_nRunState == 1) return;
      if (zor->m_bBreakWait) break;
      ctrl = ctrl || CtrlPressed();
      const plat::DWORD now = ZorClock();
      if (now - zor->m_dwLastAnimTick < 64) continue;
      const bool meets = FrameOf(sprite, sprite->m_nCurSeq, sprite->m_nCurStep) == first;
      zor->m_dwLastAnimTick = now;
      g_SceneLinks.AnimateScene();
      PresentFrame();
      if (meets || ctrl || ++steps > 150) break;
    }
  }
  sprite->m_nCurSeq = static_cast<uint16_t>(n);
  sprite->m_nCurStep = 0;
}
