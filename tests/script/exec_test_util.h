#pragma once
// Running scripts as the frame tick runs them: files written by the script writer into a scratch
// game folder, the root positioned as the start-up does, statements executed on the innermost
// context while nothing is pending, with the recording double for everything above the
// interpreter. The `debug` boxes are the oracle.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp932.h"
#include "platform/headless/driver.h"
#include "script/cmd_system.h"
#include "script/read_already.h"
#include "script/scr_exec.h"
#include "script/scr_exec_internal.h"
#include "tests/script/script_test_util.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/script_writer.h"

namespace zor_test {

class ExecTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ScrRestartContexts();
    NamedListFree(g_pGlobalVars);
    NamedListFree(g_pReadAlready);
    g_RootContext.m_pReadNode = nullptr;
    InstallScrRecorder();
    std::snprintf(g_szTitle, sizeof g_szTitle, "Halvenmoor");
    g_szMemo[0] = '\0';
    plat::headless::SetClock(1000);
  }
  void TearDown() override {
    ScrRestartContexts();
    NamedListFree(g_pGlobalVars);
    NamedListFree(g_pReadAlready);
    g_RootContext.m_pReadNode = nullptr;
    ScriptTest::TearDown();
  }

  ScrRecorder& Calls() { return ScrGetRecorder(); }

  // Writes txt\NAME.TXT from UTF-8 lines.
  void Write(const std::string& name, std::initializer_list<std::u8string_view> lines) {
    ASSERT_TRUE(WriteScriptTxt(Dir(), name, ScriptText(lines)));
  }

  // The start-up's position: the file at its label, so the second statement after it runs first.
  void Start(const char* file = "START", const char* label = "START") {
    ScrLoadFile(file, label);
    ScrSetKeyPart(g_szScriptFile, file);
    ScrSetKeyPart(g_szLabel, label);
    g_szSubLabel[0] = '\0';
    MarkReadAlready();
  }
  // As ^go does: the statement right after the label runs first.
  void StartAfterLabel(const char* file = "START", const char* label = "START") {
    Start(file, label);
    ScrPositionOn(&g_RootContext, g_RootContext.m_nLine - 1);
  }

  // One pass of the frame tick: statements while they need no wait and nothing is pending (the
  // message-wait step runs statements only then). Returns the count run.
  int Pass(int limit = 100000) {
    int n = 0;
    do {
      ScrExecStatement(ScrInnermostContext());
      ++n;
    } while (Calls().nextStatement == 1 && Calls().pendState == PND_NONE && n < limit &&
             !Calls().Logged("PostClose"));
    return n;
  }

  // Passes until the script posts its quit request ("exit"), stops or runs out of the limit;
  // every wait is ended at once, as a click or the clock would end it. Returns the statements run.
  int Run(int limit = 100000) {
    int n = 0;
    while (n < limit && !Calls().Logged("PostClose") && !ScrContextStopped(&g_RootContext)) {
      Calls().pendState = PND_NONE;
      n += Pass(limit - n);
    }
    return n;
  }

  // The texts of the boxes with a caption, in order (the others are dropped from the log).
  static std::vector<std::string> BoxesWith(const std::vector<Box>& boxes, const std::string& caption) {
    std::vector<std::string> out;
    for (const Box& b : boxes) {
      if (b.caption == caption) out.push_back(b.text);
    }
    return out;
  }
  // The `debug` outputs so far; every other box must have been none.
  static std::vector<std::string> Debug() {
    std::vector<Box> boxes = Boxes();
    std::vector<std::string> out = BoxesWith(boxes, "debugコマンド実行");
    for (const Box& b : boxes) {
      if (b.caption != "debugコマンド実行") {
        ADD_FAILURE() << "unexpected box [" << plat::Cp932ToUtf8(b.caption) << "] " << plat::Cp932ToUtf8(b.text);
      }
    }
    return out;
  }

  static int32_t RegInt() { return NodeInt(ScrReg()); }
  static std::string RegStr() { return NodeStr(ScrReg()); }
  static char RegType() { return ScrReg()->m_cType; }
  static std::vector<std::string> FrameNames() {
    std::vector<std::string> out;
    for (const NamedNode* n = g_RootContext.m_Frames.m_pHead; n; n = n->m_pNext) out.push_back(n->m_szName);
    return out;
  }
};

}  // namespace zor_test
