// The typewriter on random text and window layouts: every skip state, speed and glyph source, a
// bounded number of calls each of which must end, then the same text laid out at once.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gfx/VirtualScreen.h"
#include "gfx/vs_text.h"
#include "platform/headless/driver.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_tables.h"
#include "scene/text_settings.h"
#include "script/script_context.h"
#include "tests/support/text_scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zor_test::PrepareTextScene();
  // The first 16 bytes set up the window and the text state; what follows them is the text, which
  // may be empty.
  if (size < 16) return 0;
  MessageWindow* w = CurrentWindow();
  // Joins two bytes, low byte first, into a signed value: FE FF gives -2, so positions and sizes
  // can be negative.
  auto s16 = [&](int i) { return static_cast<int16_t>(data[i] | (data[i + 1] << 8)); };
  w->m_nX = s16(0);
  w->m_nY = s16(2);
  w->m_nW = s16(4);
  w->m_nH = s16(6);
  w->m_nOriginX = w->m_nCurX = static_cast<int8_t>(data[8]);
  w->m_nOriginY = w->m_nCurY = static_cast<int8_t>(data[9]);
  w->m_nColumns = data[10];
  w->m_nLines = data[11];
  // One byte holds both gaps: 0x65 gives a character gap of 5 (low five bits) and a line gap of 3
  // (top three).
  w->m_nCharGap = data[12] & 0x1F;
  w->m_nLineGap = data[12] >> 5;
  w->m_nColumn = w->m_nLine = 0;
  w->m_nState = data[13] % 3;
  static const int32_t kSkips[] = {0, 1, 2, 4, 8};
  g_nSkipState = kSkips[data[14] % 5];
  // Shares its byte with the skip state: 37 picks kSkips[2], which is 2, and speed 7 % 6 = 1.
  g_nTextSpeed = data[14] / 5 % 6;
  g_nGlyphSource = data[15] & 1;
  g_nOutlineColor = static_cast<uint32_t>(data[15] >> 5) << 24;
  g_nScriptMode = (data[15] >> 1) % 3;
  // Cuts long input so that one byte of the buffer is left for the terminator.
  const size_t n = std::min(size - 16, kTextBufferSize - 1);
  std::memcpy(g_pTextBuffer, data + 16, n);
  g_pTextBuffer[n] = '\0';
  g_RootContext.m_pTextPos = g_RootContext.m_pTextMark = g_pTextBuffer;
  LogLineClear();
  BeginTypedText();
  SetEffect(EFC_TEXT, 0);
  g_nPendState = PND_TEXT;
  plat::headless::ClearBoxes();
  uint32_t now = 1000;
  // The clock moves on by 100 before each call, and the loop ends early once the text effect
  // leaves the head of the queue.
  for (int call = 0; call < 200 && HeadEffectCode() == EFC_TEXT; ++call) {
    if (g_nPendState == PND_PPROMPT) g_nPendState = PND_TEXT;  // the click
    now += 100;
    plat::headless::SetClock(now);
    TypeMessageText();
  }
  MessageHomeCursor(w);
  DrawMessageString(g_pTextBuffer, w);
  RedrawMessageText(g_pTextBuffer, 0);
  // These globals outlive the call, and a loop stopped by its limit can leave the text effect
  // queued for the next input.
  ClearEffectQueue();
  g_nPendState = PND_NONE;
  return 0;
}
