// The faults the executor mends: a context with nowhere to go stops with one message instead of
// freeing the call stack or walking off its lines, macro contexts begin at their first item and
// end, text variables end where the reader ends them, and script-given names and targets are
// kept to what they may name.
#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

// Fixture for scripts that must stop by themselves. A test writes a script, positions the root
// with StartAfterLabel and hands the expected message to ExpectStopsWith, which does the running.
class Mend : public ExecTest {
 protected:
  // Runs a script until it stops; checks that it stopped with exactly one message and that the
  // frame routine is told to stop calling it.
  void ExpectStopsWith(const std::string& message);
};

// The eight spaces after the line break are part of the message, as the boxes are compared byte
// for byte.
constexpr const char* kStopTail = "\n        スクリプトの実行を終了します。";

std::string Stopped(const std::string& text) { return text + kStopTail; }

// The ASSERT lines leave only this helper when they fail, so the calling test goes on to its own
// checks.
void Mend::ExpectStopsWith(const std::string& message) {
  Run(1000);
  ASSERT_TRUE(ScrContextStopped(&g_RootContext));
  const int32_t line = g_RootContext.m_nLine;
  // One more call on the stopped context. It has to leave the line where it was and answer 0 for
  // the next statement, or the frame routine would keep calling.
  ScrExecStatement(ScrInnermostContext());
  EXPECT_EQ(ScrGetRecorder().nextStatement, 0);
  EXPECT_EQ(g_RootContext.m_nLine, line);
  // Read after the extra call, so a message repeated by a stopped context would make the count
  // two.
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0], (Box{"デバッグ", message}));
}

TEST_F(Mend, RetWithoutAFrameStopsTheScript) {
  Write("START", {u8"::START", u8"^ret", u8"exit", u8"::END"});
  StartAfterLabel();
  // Spelled out in full instead of through Stopped, which also pins the wording of the tail the
  // other tests append.
  ExpectStopsWith("^gsb / ^jsb のない ^ret が発行されました。\n        スクリプトの実行を終了します。");
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
}

// Each word is a loop statement reached inside a subroutine with no ^wh around it. Searching the
// call stack for a loop frame must not unwind the gsb frame on the way.
TEST_F(Mend, LoopEndsWithoutALoopKeepTheCallStack) {
  for (const char* word : {"endw", "cont", "brk"}) {
    SCOPED_TRACE(word);
    std::u8string stmt = u8"^" + std::u8string(reinterpret_cast<const char8_t*>(word));
    Write("START", {u8"::START", u8"^gsb(.SUB)", u8"exit", u8"::SUB", stmt, u8"exit", u8"::END"});
    ScrRestartContexts();
    StartAfterLabel();
    ExpectStopsWith(Stopped(std::string("^wh のない ^") + word + " が発行されました。"));
    // The gsb frame below is still there: nothing freed the stack.
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top", "gsb"}));
    // Drops the gsb frame of this round, because the next one again expects exactly "top" and
    // "gsb".
    ScrCutCallStackToTop();
  }
}

// ^jp and ^jsb name a label directly, while ^go and ^gsb take a leading dot for a label of the
// same file. The message shows the name without that dot.
TEST_F(Mend, MissingLabelsStopTheScript) {
  struct Case {
    const char8_t* stmt;
    const char* label;
  } cases[] = {{u8"^jp(nowhere)", "nowhere"}, {u8"^jsb(nowhere)", "nowhere"}, {u8"^go(.NOWHERE)", "NOWHERE"},
               {u8"^gsb(.NOWHERE)", "NOWHERE"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.stmt));
    Write("START", {u8"::START", c.stmt, u8"exit", u8"::END"});
    ScrRestartContexts();
    StartAfterLabel();
    ExpectStopsWith(Stopped(std::string("「 ") + c.label + " 」ラベルは存在しません。"));
    // ^jsb and ^gsb must not leave a frame behind when their target is missing.
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
  }
}

// The first, third and fourth scripts look ahead from the opening statement. In the second the
// condition holds, so ^else is reached by running and it is ^else that looks for the ^endi, yet
// the message still names ^if.
TEST_F(Mend, SkipsThatReachTheEndStop) {
  struct Case {
    std::initializer_list<std::u8string_view> lines;
    const char* message;
  } cases[] = {
      {{u8"::START", u8"^if(1==2)", u8"exit", u8"::END"}, "^if に対応する ^endi が見つかりません。"},
      {{u8"::START", u8"^if(1==1)", u8"^else", u8"exit", u8"::END"}, "^if に対応する ^endi が見つかりません。"},
      {{u8"::START", u8"^wh(1==2)", u8"exit", u8"::END"}, "^wh に対応する ^endw が見つかりません。"},
      {{u8"::START", u8"var%v", u8"^sw(%v)", u8"^case(1)", u8"exit", u8"::END"}, "^sw に対応する ^ends が見つかりません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Write("START", c.lines);
    ScrRestartContexts();
    StartAfterLabel();
    ExpectStopsWith(Stopped(c.message));
  }
}

// The outer ^if is false and holds 60,000 more. A skip that called itself once for each level
// would need 60,000 nested calls, so the depth has to be counted instead.
TEST_F(Mend, DeeplyNestedBlocksAreSkippedWithoutExhaustingTheStack) {
  std::vector<std::u8string> lines = {u8"::START", u8"%dbg=1", u8"^if(1==2)"};
  constexpr int kDepth = 60000;
  for (int i = 0; i < kDepth; ++i) lines.push_back(u8"^if(1==2)");
  lines.push_back(u8"^else");  // an else of a nested block ends nothing
  for (int i = 0; i < kDepth; ++i) lines.push_back(u8"^endi");
  // The 60,000 ^endi have closed the inner blocks by here, so this ^else belongs to the outer ^if
  // and its branch is the one that runs.
  for (const char8_t* s : {u8"^else", u8"debug(\"out\")", u8"^endi", u8"exit", u8"::END"}) lines.push_back(s);
  ASSERT_TRUE(WriteScriptTxt(Dir(), "START", ScriptText(lines)));
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"out"}));
}

TEST_F(Mend, StringAssignmentsStayWithinTheirBound) {
  // A value of 65,535 bytes: "x" and double-byte characters.
  std::string a = "x";
  while (a.size() + 2 <= 65535) a += "\x82\xA0";
  // The loop ends at exactly 65,535 bytes, 1 + 2 × 32,767. The values go straight into the
  // variable list and need no script statement to build them.
  NamedListAppend("a", &g_RootContext.m_Vars, '$', a.c_str());
  NamedListAppend("s", &g_RootContext.m_Vars, '$', "y");
  // A statement of nearly 64 KB joining the long value 20,000 times.
  std::u8string join = u8"$s+=$a";
  // The statement comes to 6 + 19,999 × 3 = 60,003 bytes. Joined without a bound, the value would
  // grow to about 1.3 GB.
  for (int i = 1; i < 20000; ++i) join += u8"+$a";
  Write("START", {u8"::START", join, u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  const std::string s = NodeStr(Var("s"));
  // "y" and "x" take two bytes, so every pair ends on an even length. At 65,534 one byte is free,
  // too little for another pair.
  EXPECT_EQ(s.size(), 65534u);  // "y", "x" and whole characters up to 65,535 bytes
  EXPECT_EQ(s.substr(0, 2), "yx");
  EXPECT_EQ(s.substr(s.size() - 2), "\x82\xA0");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(Mend, RunningPastTheLastStatementStops) {
  // There is no exit here: after the one assignment the next call finds no statement left, and the
  // message names the script file.
  Write("START", {u8"::START", u8"%dbg=0", u8"::END"});
  StartAfterLabel();
  ExpectStopsWith(Stopped("「 START 」スクリプトの終わりを越えて実行しようとしました。"));
}

TEST_F(Mend, TheRootRunsAgainAfterARestart) {
  Write("START", {u8"::START", u8"^ret", u8"::END"});
  StartAfterLabel();
  Run(10);
  ASSERT_TRUE(ScrContextStopped(&g_RootContext));
  // Throws away the stop message, since Debug reports any box that is not a debug output as a
  // failure.
  Boxes();
  Write("TITLE", {u8"::START", u8"%dbg=1", u8"debug(\"title\")", u8"exit", u8"::END"});
  // Run does nothing while the root counts as stopped, so TITLE can run only if the restart clears
  // that state.
  ScrRestartContexts();
  StartAfterLabel("TITLE");
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"title"}));
}

TEST_F(Mend, MacroRunsItsFirstItemAndEndsAfterEndm) {
  Write("START", {u8"::START", u8"^macro(\"M\")", u8"var%p,%q", u8"var%r", u8"%r=5", u8"debug(%r)", u8"^endm",
                  u8"%dbg=1", u8"M", u8"debug(\"caller\")", u8"exit", u8"::END"});
  StartAfterLabel();
  // The limit of two ends the pass right after the call, while the macro's child context still
  // exists and can be checked.
  Pass(2);  // %dbg=1, then the call
  ASSERT_NE(g_RootContext.m_pChild, nullptr);
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"整数変数 r の値は 5 です。", "caller"}));
  EXPECT_NE(Var("p"), nullptr);  // the first item of the body ran
  EXPECT_EQ(g_RootContext.m_pChild, nullptr);
}

// The macro is called from inside ^jsb(c), which gives ^ret a frame to return to. Whichever jump
// runs in the body, the rest of the body must not follow, so "never" stays unprinted.
TEST_F(Mend, MacroContextsAreDroppedByEveryJump) {
  for (const char8_t* jump : {u8"^jp(l)", u8"^go(.B)", u8"^gsb(.B)", u8"^ret"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(jump));
    // Clears the macros so that M holds the jump of this round and not that of the round before.
    NamedListFree(g_pMacros);
    Write("START", {u8"::START", u8"^macro(\"M\")", jump, u8"debug(\"never\")", u8"^endm", u8"%dbg=1",
                    u8"^jsb(c)", u8"exit", u8":c", u8"M", u8"exit", u8":l", u8"exit", u8"::B", u8"exit", u8"::END"});
    ScrRestartContexts();
    ScrCutCallStackToTop();
    StartAfterLabel();
    Run();
    EXPECT_EQ(Debug(), std::vector<std::string>{});
    EXPECT_EQ(g_RootContext.m_pChild, nullptr);
    // The log still holds the PostClose of exit. Run and Pass both end on it, so without the reset
    // the next round would run nothing and pass unnoticed.
    Calls().Reset();
  }
}

TEST_F(Mend, BacktitleDropsTheMacroContext) {
  Write("START", {u8"::START", u8"^macro(\"M\")", u8"backtitle", u8"debug(\"never\")", u8"^endm", u8"M", u8"::END"});
  // The statement right after the label is passed over when a file is entered this way, so the
  // title script begins at %dbg=1.
  Write("TITLE", {u8"::START", u8"skipped", u8"%dbg=1", u8"debug(\"title\")", u8"exit", u8"::END"});
  StartAfterLabel();
  // backtitle leaves a pending state, which ends the pass at once and lets the dropped context be
  // seen before TITLE runs. Run then clears the pending state.
  Pass();
  EXPECT_EQ(g_RootContext.m_pChild, nullptr);
  EXPECT_EQ(Calls().pendState, PND_MOVIE);
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"title"}));
}

TEST_F(Mend, TextVariableEndsAtALeadByte) {
  // In CP932 the bracket after \swho is the bytes 0x81 0x75, and 0x75 alone is the letter "u". The
  // name has to end at the lead byte, or the bracket would be torn apart.
  Write("START", {u8"::START", u8"var$who", u8"$who=\"太郎\"", u8"「\\swho「です」", u8"::END"});
  StartAfterLabel();
  Pass();
  EXPECT_STREQ(g_pTextBuffer, "「太郎「です」");
  EXPECT_EQ(Calls().pendState, PND_TEXT);
}

TEST_F(Mend, RandOfZeroKeepsReg) {
  Write("START", {u8"::START", u8"rand(0)", u8"exit", u8"::END"});
  StartAfterLabel();
  // 77 is a marker: any result stored by rand(0), even 0, would replace it.
  ScrSetRegInt(77);
  Run();
  EXPECT_EQ(RegInt(), 77);
  EXPECT_TRUE(Boxes().empty());
}

// Backslashes are escaped twice, once for C++ and once for the script, so four in the table are
// one in the path. Refused are parent folders, drive and root paths, other schemes, an address
// without a host and a value that is no string.
TEST_F(Mend, ShellOpensOnlyAddressesAndFilesOfTheGame) {
  struct Case {
    const char8_t* arg;
    const char* opened;  // null: refused
  } cases[] = {
      {u8"\"https://example.com/a\"", "https://example.com/a"},
      {u8"\"HTTP://example.com\"", "HTTP://example.com"},
      {u8"\"manual\\\\index.html\"", "manual\\index.html"},
      {u8"\"..\\\\x.exe\"", nullptr},
      {u8"\"manual\\\\..\\\\..\\\\x\"", nullptr},
      {u8"\"C:\\\\x.exe\"", nullptr},
      {u8"\"/etc/passwd\"", nullptr},
      {u8"\"file:///etc/passwd\"", nullptr},
      {u8"\"https://\"", nullptr},
      {u8"7", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.arg));
    Write("START", {u8"::START", u8"float(12," + std::u8string(c.arg) + u8")", u8"exit", u8"::END"});
    Calls().Reset();
    StartAfterLabel();
    Run();
    auto boxes = Boxes();
    if (c.opened == nullptr) {
      // front() needs a log with an entry; a refused call still lets the script reach exit, which
      // logs PostClose.
      EXPECT_FALSE(Calls().log.front().rfind("ShellOpen:", 0) == 0);
      ASSERT_EQ(boxes.size(), 1u);
      EXPECT_EQ(boxes[0].caption, "デバッグ");
    } else {
      std::string expect = c.opened;
      // Addresses are passed on as written, in either case, while a file name is joined to the
      // game folder first.
      if (expect.rfind("http", 0) != 0 && expect.rfind("HTTP", 0) != 0) expect = std::string(g_szBaseDir) + "\\" + expect;
      EXPECT_TRUE(Calls().Logged("ShellOpen:" + expect));
      EXPECT_TRUE(boxes.empty());
    }
  }
  // The address reached the layer's shell (the files above lie outside the executable's folder,
  // which the layer refuses on its own side).
  EXPECT_EQ(plat::headless::ShellRequests(), (std::vector<std::string>{"https://example.com/a", "HTTP://example.com"}));
  Write("START", {u8"::START", u8"float(11)", u8"exit", u8"::END"});
  Calls().Reset();
  StartAfterLabel();
  Run();
  EXPECT_EQ(Calls().log, (std::vector<std::string>{"PostClose"}));
}

TEST_F(Mend, JumpTargetsKeepToTokenCharactersAndThirtyOneBytes) {
  // The third value has 26 + 7 = 33 characters, two over the limit, and the last has the same
  // excess in its label part. The others hold a slash, a second dot or nothing at all.
  for (const char8_t* value : {u8"../../etc/x", u8"A/B", u8"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456", u8"A.B.C", u8"",
                               u8"A.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(value));
    ScrFreeLists();
    ScrCreateBuiltins();
    Write("START", {u8"::START", u8"var$t", u8"$t=\"" + std::u8string(value) + u8"\"", u8"^go($t)", u8"exit", u8"::END"});
    StartAfterLabel();
    Run();
    // A refused target shows the script error box, not the "デバッグ" box of a stop.
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"スクリプトエラー", "^go のジャンプ先指定が間違っています。"}}));
    EXPECT_STREQ(g_szScriptFile, "START");
    Calls().Reset();
  }
  // Written out, a file name must be followed by "." or ")".
  for (const char8_t* stmt : {u8"^go(OTHER", u8"^gsb(OTHER", u8"^go(OTHER-X)"}) {
    SCOPED_TRACE(reinterpret_cast<const char*>(stmt));
    // OTHER exists, so the refusal can only come from how the target is written.
    Write("OTHER", {u8"::START", u8"exit", u8"::END"});
    Write("START", {u8"::START", stmt, u8"exit", u8"::END"});
    StartAfterLabel();
    Run();
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"スクリプトエラー", "^go のジャンプ先指定が間違っています。"}}));
    EXPECT_STREQ(g_szScriptFile, "START");
    EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
    Calls().Reset();
  }
  // Thirty-one bytes are a name.
  Write("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", {u8"::START", u8"exit", u8"::END"});
  // 26 letters and 5 digits make 31. START has no exit of its own, so the exit that ends the run
  // is the one in the target file.
  Write("START", {u8"::START", u8"^go(ABCDEFGHIJKLMNOPQRSTUVWXYZ01234)", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_TRUE(Boxes().empty());
  EXPECT_STREQ(g_szScriptFile, "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
}

TEST_F(Mend, NegativeWaitWaitsZero) {
  Write("START", {u8"::START", u8"wait(-5)", u8"::END"});
  // Differs from the 1000 of SetUp, so waitStart shows that the clock was read when the wait
  // began.
  plat::headless::SetClock(4242);
  StartAfterLabel();
  Pass();
  EXPECT_EQ(Calls().pendState, PND_WAIT);
  // Taken as an unsigned 32-bit number, -5 would be 4,294,967,291 ms, a wait of almost 50 days.
  EXPECT_EQ(Calls().waitMs, 0u);
  EXPECT_EQ(Calls().waitStart, 4242u);
}

}  // namespace
}  // namespace zor_test
