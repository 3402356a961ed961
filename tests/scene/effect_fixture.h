#pragma once
// The scene tables made as the start-up makes them, the effect commands installed and the
// frame's words at their start values; the clock stands still at a known tick. For the commands
// and the queue without a game object.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <variant>

#include "platform/headless/driver.h"
#include "scene/effect_commands.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_tables.h"
#include "script/command_table.h"
#include "script/named_node.h"
#include "script/scr_args.h"
#include "script/script_context.h"

namespace zor_test {

// The frame's words back to their start values.
inline void ResetFrameWords() {
  ClearEffectQueue();
  g_nPendState = PND_NONE;
  g_nSkipState = SKIP_NORMAL;
  g_nWaitStart = g_nWaitMs = 0;
  g_pfnFrameRoutine = nullptr;
  g_bAutoMode = 0;
  g_nAutoMsPerChar = 50;
  g_nAutoBaseSec = 1;
  g_nAutoMinSec = 0;
  g_bAutoAtOnce = 0;
  g_nAutoDeadline = 0;
  g_nBacklogSavedPend = PND_NONE;
  g_dwPromptAnimStart = 0;
  g_nScriptMode = 0;
}

using Arg = std::variant<int32_t, std::string>;

// The argument slots as the argument reader leaves them.
inline void SetArgs(std::initializer_list<Arg> args) {
  for (int i = 0; i < kArgCount; ++i) {
    std::memset(g_apArgs[i], 0, kArgBufSize);
    g_anArgType[i] = 0;
  }
  int i = 0;
  for (const Arg& a : args) {
    if (const int32_t* v = std::get_if<int32_t>(&a)) {
      std::memcpy(g_apArgs[i], v, sizeof *v);
      g_anArgType[i] = '%';
    } else {
      const std::string& s = std::get<std::string>(a);
      std::strncpy(g_apArgs[i], s.c_str(), kArgBufSize - 1);
      g_anArgType[i] = '$';
    }
    ++i;
  }
}

inline void RunCommand(const char* word, std::initializer_list<Arg> args) {
  SetArgs(args);
  const int id = FindStringInTable(g_apszCommandNames, word);
  ASSERT_GE(id, 0) << word;
  ASSERT_NE(g_apfnCommandHandlers[id], nullptr) << word;
  g_apfnCommandHandlers[id]();
}

class EffectTest : public ::testing::Test {
 public:
  static constexpr uint32_t kNow = 5000;

 protected:
  void SetUp() override {
    plat::headless::Reset();
    plat::headless::SetClock(kNow);
    ResetFrameWords();
    MakeSceneTables();
    MakeSpriteTable(4);
    MakeWindowTable(2);
    InstallEffectCommands();
  }
  void TearDown() override {
    FreeSceneTables();
    ResetFrameWords();
    for (const char* w : {"ef", "efex", "bout", "bin", "wout", "win", "ud"})
      g_apfnCommandHandlers[FindStringInTable(g_apszCommandNames, w)] = nullptr;
    plat::headless::TakeBoxes();
  }
  // Sprite s placed at (x, y), w wide, with an alignment (0 left, 1 centre, 2 right).
  GrpImage* Sprite(int s, int x, int y, int w, int align) {
    GrpImage* sp = SpriteAt(s);
    sp->m_nX = static_cast<int16_t>(x);
    sp->m_nY = static_cast<int16_t>(y);
    sp->m_nWidth = static_cast<int16_t>(w);
    sp->m_nHeight = 40;
    sp->m_nAlign = static_cast<uint8_t>(align);
    return sp;
  }
};

}  // namespace zor_test
