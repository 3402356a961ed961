// The gauge commands: gg, ggon, ggoff.
#include <algorithm>
#include <cstdio>

#include "gfx/present_hooks.h"
#include "gfx/VirtualScreen.h"
#include "scene/cmd_util.h"
#include "scene/scene_tables.h"
#include "script/commands.h"

using namespace scene_cmd;

namespace {

int GaugeCount() { return SceneTableCount(reinterpret_cast<void* const*>(g_ppGauges)); }

void GaugeWord(Gauge* g, int sub, int a, int b) {
  switch (sub) {
    case SC_SIZE:
      g->m_nW = ToI16(a);
      g->m_nH = ToI16(b);
      break;
    case SC_POS:
      g->m_nX = ToI16(a);
      g->m_nY = ToI16(b);
      break;
    case SC_TRANS: g->m_nTint = static_cast<int8_t>(std::clamp(a, -128, 127)); break;
    case SC_MAX: g->m_nMax = ToI16(a); break;
    case SC_DIR: g->m_nDir = ToI16(a); break;
    case SC_COLOR:
      g->m_nR = static_cast<uint8_t>(a >> 16);
      g->m_nG = static_cast<uint8_t>(a >> 8);
      g->m_nB = static_cast<uint8_t>(a);
      break;
    case SC_VALUE: g->m_nValue = ToI16(a); break;
    case SC_PER: g->m_nValue = ToI16(g->m_nMax * a / 100); break;
    default: break;
  }
}

// The filled part of a gauge (direction 0) into vs2, then the gauge's rectangle shown from vs2.
// The fill covers the gauge's own rows, counted from the top as its area is, cut to the screen;
// a maximum below 1 leaves nothing to fill.
void DrawGauge(const Gauge* g) {
  if (!g_pVs2 || !g_pVs4 || !g_pVs2->m_pBits || g->m_nW <= 0 || g->m_nH <= 0) return;
  const int x1 = std::max<int>(g->m_nX, 0), y1 = std::max<int>(g->m_nY, 0);
  const int x2 = std::min(g->m_nX + g->m_nW - 1, kVsWidth - 1), y2 = std::min(g->m_nY + g->m_nH - 1, kVsHeight - 1);
  if (x1 > x2 || y1 > y2) return;
  if (g->m_nMax > 0) {
    const int value = std::clamp<int>(g->m_nValue, 0, g->m_nMax);
    const int right = std::min(g->m_nX + value * g->m_nW / g->m_nMax - 1, x2);
    if (right >= x1) {
      // The fill kernel counts its rows from the bottom of the screen (row y is row 719 - y).
      const ScreenRect r{x1, kVsHeight - 1 - y2, right, kVsHeight - 1 - y1};
      PixFillOrTintRect(&r, g->m_nTint, g->m_nR, g_pVs2->m_pBits, g_pVs2->m_pBits, g->m_nG, g->m_nB);
    }
  }
  vsCopyRect(x1, y1, x2, y2, x1, y1, g_pVs2, g_pVs4);
  UpdateScreenRect(x1, y1, x2 - x1 + 1, nullptr, x1, y1, y2 - y1 + 1);
}

}  // namespace

void Cmd_gg() {
  if (ArgCount() <= 1) {
    int n = IntOr0(0);
    if (n > kMaxTableEntries) {
      ScrMessage(kScrCapDebug, "gg 数指定は %d までです。", kMaxTableEntries);
      n = kMaxTableEntries;
    }
    MakeGaugeTable(n);
    return;
  }
  const int g = IntOr0(0), sub = IntOr0(1), a = IntOr0(2), b = IntOr0(3);
  if (g == SC_ALL) {
    for (int i = 0, n = GaugeCount(); i < n; ++i) GaugeWord(g_ppGauges[i], sub, a, b);
    return;
  }
  Gauge* gauge = GaugeAt(g);
  if (!gauge) {
    Debug("gg コマンドのゲージ番号指定が間違っています。");
    return;
  }
  GaugeWord(gauge, sub, a, b);
}

void Cmd_ggon() {
  const int g = IntOr0(0);
  Gauge* gauge = GaugeAt(g);
  if (!gauge) {
    Debug("gg コマンドのゲージ番号指定が間違っています。");
    return;
  }
  if (gauge->m_nDir >= 1 && gauge->m_nDir <= 3) return;
  if (gauge->m_nDir != 0) {
    ScrMessage(kScrCapDebug, "ゲージ番号%dのゲージに設定された方向が不正です。", g);
    return;
  }
  // A duration would ask for an animated fill that nothing draws: the gauge is drawn at once.
  DrawGauge(gauge);
  gauge->m_bShown = 1;
}

void Cmd_ggoff() {
  const int g = IntOr0(0);
  if (g == SC_ALL) {
    for (int i = 0, n = GaugeCount(); i < n; ++i) g_ppGauges[i]->m_bShown = 0;
    return;
  }
  Gauge* gauge = GaugeAt(g);
  if (!gauge) {
    Debug("ggoff コマンドのゲージ番号指定が間違っています。");
    return;
  }
  gauge->m_bShown = 0;
}
