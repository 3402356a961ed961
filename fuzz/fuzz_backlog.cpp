// The backlog on random entries: texts (split at zero bytes) in random script modes and with or
// without a voice, laid out on a random backlog window, then paged through and drawn.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "gfx/VirtualScreen.h"
#include "gfx/vs_text.h"
#include "scene/backlog.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "scene/text_settings.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/text_scene.h"

// Turns the first eight bytes into window geometry and flags and the rest into entries, then moves
// through the backlog in both wheel directions. The window is set up before the first entry is
// added. Pending state and script mode are globals, so both are put back at the end for the next
// input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zor_test::PrepareTextScene();
  if (size < 8) return 0;
  MessageWindow* bw = BacklogWindow();
  bw->m_nX = static_cast<int8_t>(data[0]) * 4;
  bw->m_nY = static_cast<int8_t>(data[1]) * 4;
  bw->m_nColumns = data[2];
  bw->m_nLines = data[3];
  bw->m_nLineGap = data[4] & 0x0F;
  bw->m_nCharGap = data[4] >> 4;
  bw->m_nOriginX = data[5];
  bw->m_nOriginY = data[6];
  const uint8_t flags = data[7];
  ClearBacklog();
  size_t i = 8;
  int k = 0;
  while (i < size) {
    // With no zero byte left, end equals size and i becomes size + 1, which ends the loop. Two
    // zeros in a row give an empty text.
    const size_t end = std::find(data + i, data + size, 0) - data;
    const std::string text(reinterpret_cast<const char*>(data + i), end - i);
    // With flags 0x01, entries 0 to 4 get modes 2, 1, 0, 0, 2.
    g_nScriptMode = (flags >> (k % 4)) & 1 ? 2 : k % 3 == 1;
    if ((flags ^ k) & 2) std::strcpy(g_szVoiceName, "voice");
    AddBacklogText(text.c_str());
    i = end + 1;
    ++k;
  }
  CurrentWindow()->m_nState = kWndShown;
  g_nPendState = PND_FPROMPT;
  for (int step = 0; step < 8; ++step) OnBacklogWheel(1);
  SelectBacklogPage(flags & 1);
  DrawBacklogPage();
  ReplayBacklogVoice();
  for (int step = 0; step < 16 && g_pBacklogPage; ++step) OnBacklogWheel(-1);
  if (g_pBacklogPage) LeaveBacklog();
  g_nPendState = PND_NONE;
  g_nScriptMode = 0;
  return 0;
}
