// The button commands: btn, btnset, btnreset, btnon, btnoff, btnenable, btndisable, rbtn.
#include <algorithm>

#include "app/CZorBase.h"
#include "base/globals.h"
#include "base/heap.h"
#include "gfx/GrpLoad.h"
#include "platform/cp932.h"
#include "scene/cmd_util.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/commands.h"

using namespace scene_cmd;

namespace {

int ButtonCount() { return SceneTableCount(reinterpret_cast<void* const*>(g_ppButtons)); }

void ResetButton(ButtonSlot* b) {
  b->m_Image.m_szName[0] = 0;
  b->m_Image.m_nCurCell = kBtnOff;
  b->m_szCaption[0] = 0;
}

// The pixel buffer of `btn` SIZE: w x h 32-bit pixels and a palette; the old picture is released.
void GiveButtonBuffers(ButtonSlot* b, int w, int h) {
  if (w < 0 || h < 0 || w > 32767 || h > 32767 || int64_t{w} * h > kMaxScenePicturePixels) {
    ScrMessage(kScrCapDebug, "btn コマンドのボタンの大きさ %d × %d は大きすぎます。", w, h);
    return;
  }
  uint8_t* pal = static_cast<uint8_t*>(ZorTryAlloc(1024));
  uint8_t* px = static_cast<uint8_t*>(ZorTryAlloc(static_cast<size_t>(w) * h * 4 + 1));
  if (!pal || !px) {
    ZorFree(pal);
    ZorFree(px);
    ScrMessage(kScrCapDebug, "btn コマンドのボタンのバッファ %d × %d を作れませんでした。", w, h);
    return;
  }
  GrpImageRelease(&b->m_Image);
  b->m_Image.m_pPalette = pal;
  b->m_Image.m_pPixels = px;
  b->m_Image.m_nWidth = static_cast<int16_t>(w);
  b->m_Image.m_nHeight = static_cast<int16_t>(h);
  b->m_Image.m_nKind = 0;  // nothing is drawn until a picture is loaded
}

void ButtonWord(ButtonSlot* b, int sub, int a, int c) {
  if (sub == SC_SIZE) {
    GiveButtonBuffers(b, a, c);
  } else if (sub == SC_POS) {
    b->m_Image.m_nX = ToI16(a);
    b->m_Image.m_nY = ToI16(c);
  }
}

// An index argument of the -1 forms: every button, or one that must lie in the table.
template <typename F>
void ForButtons(const char* cmd, int b, F f) {
  if (b == SC_ALL) {
    for (int i = 0, n = ButtonCount(); i < n; ++i) f(g_ppButtons[i]);
    return;
  }
  if (ButtonSlot* slot = ButtonAt(b)) f(slot);
  else IndexMessage(cmd, "ボタン", b);
}

}  // namespace

void Cmd_btn() {
  if (ArgCount() <= 1) {
    int n = Int(0);
    if (n > kMaxTableEntries) {
      ScrMessage(kScrCapDebug, "btn 数指定は %d までです。", kMaxTableEntries);
      n = kMaxTableEntries;
    }
    MakeButtonTable(n);
    return;
  }
  const int b = Int(0), sub = Int(1);
  if (b == SC_ALL) {
    for (int i = 0, n = ButtonCount(); i < n; ++i) ButtonWord(g_ppButtons[i], sub, Int(2), Int(3));
    return;
  }
  ButtonSlot* slot = ButtonAt(b);
  if (!slot) {
    Debug("btn コマンドのボタン番号指定が間違っています。");
    return;
  }
  ButtonWord(slot, sub, Int(2), Int(3));
}

void Cmd_btnset() {
  if (!IsInt(0)) {
    Debug("btnsetコマンドの第1引数に不正な値が渡されました。");
    return;
  }
  const int b = Int(0);
  // Each bad argument is reported and the command goes on: a picture that is not a string is
  // not loaded, a caption that is not a string is not changed, a coordinate that is not an
  // integer takes the button number.
  const bool picture = IsStr(1);
  if (!picture) Debug("btnsetコマンドの第2引数に不正な値が渡されました。");
  if (!IsInt(2)) Debug("btnsetコマンドの第3引数に不正な値が渡されました。");
  if (!IsInt(3)) Debug("btnsetコマンドの第3引数に不正な値が渡されました。");
  const bool captioned = Given(4);
  if (captioned) {
    if (!IsStr(4)) Debug("btnsetコマンドの第4引数に不正な値が渡されました。");
    if (!IsInt(5)) Debug("btnsetコマンドの第5引数に不正な値が渡されました。");
    if (!IsInt(6)) Debug("btnsetコマンドの第6引数に不正な値が渡されました。");
  }
  ButtonSlot* slot = ButtonAt(b);
  if (!slot) {
    IndexMessage("btnset", "ボタン", b);
    return;
  }
  if (picture && SafeName("btnset", Str(1))) GrpLoad(&slot->m_Image, Str(1), 0, g_pGrpArc, 0, 0);
  slot->m_Image.m_nCellsM1 = 2;
  slot->m_Image.m_nCurCell = kBtnActive;
  slot->m_Image.m_nX = ToI16(IsInt(2) ? Int(2) : b);
  slot->m_Image.m_nY = ToI16(IsInt(3) ? Int(3) : b);
  if (captioned) {
    if (IsStr(4)) plat::CopyCut(slot->m_szCaption, sizeof slot->m_szCaption, Str(4));
    slot->m_nCaptionX = ToI16(IsInt(5) ? Int(5) : b);
    slot->m_nCaptionY = ToI16(IsInt(6) ? Int(6) : b);
  }
}

void Cmd_btnreset() {
  if (!IsInt(0)) {
    Debug("btnresetコマンドに不正な値が渡されました。");
    return;
  }
  const int b = Int(0);
  ForButtons("btnreset", b, ResetButton);
  if (b == SC_ALL) {
    if (CZorBase* zor = SceneZor()) zor->m_nButtonCancel = -1;
  }
}

void Cmd_btnon() {
  ForButtons("btnon", Int(0), [](ButtonSlot* slot) {
    if (slot->m_Image.m_szName[0]) slot->m_Image.m_nCurCell = kBtnActive;
  });
}

void Cmd_btnoff() {
  const int b = Int(0);
  if (b != SC_ALL && !ButtonAt(b)) {
    IndexMessage("btnoff", "ボタン", b);
    return;
  }
  // The layers are redrawn without the buttons first: the shown sprites in their cells.
  for (int i = 0, n = SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites)); i < n; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (s->m_szName[0]) DrawSprite(s, s->m_nX, s->m_nY, g_pVs2, s->m_nCurCell, s->m_nCellsM1, 255, 1, 0);
  }
  ForButtons("btnoff", b, ResetButton);
}

void Cmd_btnenable() {
  if (Int(0) != 0) return;
  SetScenePendState(kPendBtn);
  if (SceneSkipState() != 0) SetSceneSkipState(1);
}

void Cmd_btndisable() { SetScenePendState(kPendNone); }

void Cmd_rbtn() {
  if (CZorBase* zor = SceneZor()) zor->m_nButtonCancel = Int(0);
}
