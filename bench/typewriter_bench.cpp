// The typewriter putting a 24 x 20 page of outlined text (outline 2) into a window at speed 3:
// the whole page in one call, as the player sees it after a click, with the installed default
// face through the glyph cache. The time of one iteration is the time of one page, in ms.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "gfx/VirtualScreen.h"
#include "gfx/vs_text.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_tables.h"
#include "scene/text_settings.h"
#include "script/script_context.h"

namespace {

const std::string kLine = "吾輩は猫である。名前はまだ無い。どこで生れたかとん";  // 24 characters

void BM_TypePage24x20Outline2Speed3(benchmark::State& state) {
  vsInitScreens(nullptr, nullptr);
  vsSetFont(g_pVs4, g_szFontFace, 20);
  g_nFontWidth = g_nFontHeight = 20;
  MakeSceneTables();
  MakeWindowTable(1);
  g_nCurWindow = 0;
  MessageWindow* w = CurrentWindow();
  w->m_nX = 40;
  w->m_nY = 40;
  w->m_nW = 1200;
  w->m_nH = 640;
  w->m_nOriginX = 20;
  w->m_nOriginY = 10;
  w->m_nColumns = 24;
  w->m_nLines = 21;
  w->m_nLineGap = 4;
  w->m_nState = kWndShown;
  std::string page;
  for (int i = 0; i < 20; ++i) page += kLine;
  const uint32_t savedColor = g_nTextColor, savedOutline = g_nOutlineColor;
  const int32_t savedSpeed = g_nTextSpeed, savedSource = g_nGlyphSource;
  g_nTextColor = 0xFFFFFF;
  g_nOutlineColor = 0x02000000;
  g_nTextSpeed = 3;
  g_nGlyphSource = 1;
  for (auto _ : state) {
    std::strcpy(g_pTextBuffer, page.c_str());
    g_RootContext.m_pTextPos = g_RootContext.m_pTextMark = g_pTextBuffer;
    MessageHomeCursor(w);
    LogLineClear();
    BeginTypedText();
    SetEffect(EFC_TEXT, 0);
    g_nPendState = PND_TEXT;
    g_nSkipState = SKIP_NORMAL;
    TypeMessageText();
    if (g_nPendState != PND_PPROMPT) state.SkipWithError("the page did not end at its prompt");
  }
  g_nTextColor = savedColor;
  g_nOutlineColor = savedOutline;
  g_nTextSpeed = savedSpeed;
  g_nGlyphSource = savedSource;
  ClearEffectQueue();
  g_nPendState = PND_NONE;
  g_nCurWindow = -1;
  FreeSceneTables();
  vsReleaseFont(g_pVs4);
  vsTermScreens();
}
BENCHMARK(BM_TypePage24x20Outline2Speed3)->Unit(benchmark::kMillisecond);

}  // namespace
