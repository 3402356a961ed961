// Control flow as scripts see it: every directive, nested blocks, calls across files, loops
// and macros, with the `debug` outputs as the oracle.
#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

using Flow = ExecTest;

// Builds the text debug shows for an integer variable, so the tests can state a name and a value.
std::string Int(const char* name, int v) {
  char buf[128];
  std::snprintf(buf, sizeof buf, "整数変数 %s の値は %d です。", name, v);
  return buf;
}

// The string lines cover joining: += evaluates its right side first, so "xy" becomes "xy" + "xyz".
// In SIZE+"!" the constant 1 is turned into text, which gives "1!".
TEST_F(Flow, AssignmentsWithEveryOperator) {
  Write("START", {u8"::START", u8"var%a,%b,$s", u8"%dbg=1", u8"%a=5", u8"%a+=3", u8"debug(%a)", u8"%a*=2",
                  u8"%a-=1", u8"%a/=2", u8"debug(%a)", u8"%a%=4", u8"%a`=3", u8"debug(%a)", u8"%a&=0x1C",
                  u8"%a|=1", u8"%a^=0x10", u8"debug(%a)", u8"%a~=0", u8"debug(%a)", u8"%b=(1+2)*3-%a",
                  u8"debug(%b)", u8"$s=\"x\"+\"y\"", u8"$s+=$s+\"z\"", u8"debug($s)", u8"$s=SIZE+\"!\"",
                  u8"debug($s)", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  // 5+3=8, *2-1=15, /2=7; %4=3, `3=27; &0x1C=24, |1=25, ^0x10=9; ~0=-1; 9-(-1)=10.
  EXPECT_EQ(Debug(), (std::vector<std::string>{Int("a", 8), Int("a", 7), Int("a", 27), Int("a", 9), Int("a", -1),
                                               Int("b", 10), "文字列変数 s の値は xyxyz です。",
                                               "文字列変数 s の値は 1! です。"}));
}

TEST_F(Flow, AssignmentFaults) {
  Write("START", {u8"::START", u8"var%x", u8"%x=7", u8"%x/=0", u8"%x==3", u8"%nope=1", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  auto boxes = Boxes();
  // The entries are indexed below, so a wrong count has to end the test here.
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, "ゼロ除算エラー");
  EXPECT_EQ(boxes[1], (Box{"ZOR", "不正なオペレータ【==】が指定されています。"}));
  EXPECT_EQ(boxes[2], (Box{"デバッグ", "変数 nope は宣言されていません。"}));
  EXPECT_EQ(NodeInt(Var("x")), 1);  // the quotient of a zero divisor, then unchanged by "=="
}

// In the second chain the search for the outer ^else must pass over the complete inner ^if;
// stopping at the inner ^else would give 11. The outer ^else then runs 20 and, as a is 2, the
// inner 22. The last ^if has no branch to take, so r stays 22.
TEST_F(Flow, IfChainsAndNestedBlocksInSkippedBranches) {
  Write("START", {u8"::START", u8"var%a,%r", u8"%dbg=1", u8"%a=2",
                  u8"^if(%a==1)", u8"%r=1",
                  u8"^elif(%a==2)", u8"%r=2",
                  u8"^else", u8"%r=3", u8"^endi", u8"debug(%r)",
                  // An ^if with its own ^else inside a branch that is skipped.
                  u8"^if(%a==5)",
                  u8"^if(%a==2)", u8"%r=10", u8"^else", u8"%r=11", u8"^endi",
                  u8"^else", u8"%r=20",
                  u8"^if(%a!=2)", u8"%r=21", u8"^else", u8"%r=22", u8"^endi",
                  u8"^endi", u8"debug(%r)",
                  u8"^if(%a<1)", u8"%r=30", u8"^endi", u8"debug(%r)",
                  u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{Int("r", 2), Int("r", 22), Int("r", 22)}));
  // Each ^endi closed its block, whichever branch was taken, so only the base frame is left.
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
}

// With v = 3 the outer case sets 3 and the nested switch 33. Reaching ^case(4) then leaves the
// outer switch: there is no fall-through, which would end in 99. With v = 8 the ^df branch gives
// 98, and without a ^df r keeps its 0. Strings match as well as numbers.
TEST_F(Flow, SwitchesWithAndWithoutAMatch) {
  Write("START", {u8"::START", u8"var%v,%r,$s", u8"%dbg=1", u8"%v=3",
                  u8"^sw(%v)", u8"^case(1)", u8"%r=1", u8"^case(3)", u8"%r=3",
                  u8"^sw(%v)", u8"^case(3)", u8"%r=33", u8"^ends",  // nested, passed over whole
                  u8"^case(4)", u8"%r=4", u8"^df", u8"%r=99", u8"^ends", u8"debug(%r)",
                  u8"%v=8", u8"^sw(%v)", u8"^case(1)", u8"%r=1", u8"^df", u8"%r=98", u8"^ends", u8"debug(%r)",
                  u8"%r=0", u8"^sw(%v)", u8"^case(1)", u8"%r=1", u8"^ends", u8"debug(%r)",
                  u8"$s=\"b\"", u8"^sw($s)", u8"^case(\"a\")", u8"%r=1", u8"^case(\"b\")", u8"%r=2", u8"^ends",
                  u8"debug(%r)", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{Int("r", 33), Int("r", 98), Int("r", 0), Int("r", 2)}));
}

// ^cont and ^brk both act from inside an ^if, so they must drop that block along with their jump.
// The inner loop needs its %n=0 on each outer pass; without it only the first pass would add to
// sum.
TEST_F(Flow, LoopsWithContinueAndBreak) {
  Write("START", {u8"::START", u8"var%i,%sum,%n", u8"%dbg=1",
                  u8"^wh(%i<10)", u8"%i+=1",
                  u8"^if(%i==3)", u8"^cont", u8"^endi",
                  u8"^if(%i==6)", u8"^brk", u8"^endi",
                  u8"%sum+=%i", u8"^endw", u8"debug(%sum)", u8"debug(%i)",
                  u8"^wh(%n>0)", u8"%sum=-1", u8"^endw", u8"debug(%sum)",  // false at entry
                  u8"%i=0",
                  u8"^wh(%i<3)", u8"%i+=1", u8"%n=0", u8"^wh(%n<2)", u8"%n+=1", u8"%sum+=1", u8"^endw", u8"^endw",
                  u8"debug(%sum)", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  // 1+2+4+5 = 12, left at i = 6; then six more passes of the inner loop.
  EXPECT_EQ(Debug(), (std::vector<std::string>{Int("sum", 12), Int("i", 6), Int("sum", 12), Int("sum", 18)}));
  // A block left open by ^cont or ^brk would show up here as an extra frame.
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
}

TEST_F(Flow, GsbAndRetAcrossFilesReturnAfterTheCall) {
  Write("START", {u8"::START", u8"var%r", u8"%dbg=1", u8":here", u8"^gsb(SUB.ENTRY)", u8"debug(%r)", u8"debug(\"back\")",
                  u8"^gsb(.LOCAL)", u8"debug(%r)", u8"exit", u8"::LOCAL", u8"%r=7", u8"^ret", u8"::END"});
  Write("SUB", {u8"::START", u8"%r=1", u8"^ret", u8"::ENTRY", u8"%r=2", u8":inner", u8"^ret", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{Int("r", 2), "back", Int("r", 7)}));
  EXPECT_STREQ(g_szScriptFile, "START");
  EXPECT_STREQ(g_szLabel, "START");
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
}

// A ^gsb with only a file name enters at its START label. SUB has no local label of its own, so
// "sub1" afterwards shows that the return restored the caller's key parts.
TEST_F(Flow, GsbRestoresTheKeyParts) {
  Write("START", {u8"::START", u8":sub1", u8"^gsb(SUB)", u8"exit", u8"::END"});
  Write("SUB", {u8"::START", u8"%dbg=1", u8"debug(\"in\")", u8"^ret", u8"::END"});
  StartAfterLabel();
  Pass();  // runs into SUB and back
  EXPECT_STREQ(g_szScriptFile, "START");
  EXPECT_STREQ(g_szLabel, "START");
  EXPECT_STREQ(g_szSubLabel, "sub1");
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"in"}));
  // The marks of both files were made.
  EXPECT_NE(NamedListFind(g_pReadAlready, "SUB,START,"), nullptr);
}

// Before the ^jp the stack holds the ^gsb frame with the ^jsb frame above it. Had the upper one
// stayed, ^ret would have gone back behind ^jsb(a) and shown "never".
TEST_F(Flow, JsbFramesAreCutByJpAndGsbFramesKept) {
  Write("START", {u8"::START", u8"%dbg=1", u8"^gsb(.SUB)", u8"debug(\"aftergsb\")", u8"exit",
                  u8"::SUB", u8"^jsb(a)", u8"debug(\"never\")",
                  u8":a", u8"debug(\"ina\")", u8"^jp(b)", u8"debug(\"never\")",
                  u8":b", u8"debug(\"inb\")", u8"^ret", u8"::END"});
  StartAfterLabel();
  Run();
  // ^jp dropped the jsb frame, so ^ret returns from the gsb.
  EXPECT_EQ(Debug(), (std::vector<std::string>{"ina", "inb", "aftergsb"}));
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
}

// Two calls in a row give 2: each ^ret goes on behind its own ^jsb. The exit before :add keeps the
// root from running into the subroutine once more.
TEST_F(Flow, JsbReturnsToTheCallingStatement) {
  Write("START", {u8"::START", u8"var%n", u8"%dbg=1", u8"^jsb(add)", u8"^jsb(add)", u8"debug(%n)", u8"exit",
                  u8":add", u8"%n+=1", u8"^ret", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{Int("n", 2)}));
}

// The target comes from the string variable and is split at the dot into file and label. The
// ^go(.Y) that follows resolves in OTHER, the file just entered. The frame of the ^gsb is gone
// afterwards, so there is nothing left to return to.
TEST_F(Flow, GoDropsTheCallStackAndGoesThroughVariables) {
  Write("START", {u8"::START", u8"var$t", u8"%dbg=1", u8"^gsb(.SUB)", u8"exit",
                  u8"::SUB", u8"$t=\"OTHER.X\"", u8"^go($t)", u8"::END"});
  Write("OTHER", {u8"::START", u8"exit", u8"::X", u8"debug(\"otherx\")", u8"^go(.Y)", u8"::Y", u8"debug(\"y\")",
                  u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"otherx", "y"}));
  EXPECT_EQ(FrameNames(), (std::vector<std::string>{"top"}));
  EXPECT_STREQ(g_szScriptFile, "OTHER");
  EXPECT_STREQ(g_szLabel, "Y");
}

// The definition only stores the body, and nothing is shown until SHOW is called. Variables
// declared in the body outlive the call, which is why the second SHOW meets an existing m. It sets
// m to 41 again, so the result is 42 both times.
TEST_F(Flow, MacroBodyDeclaresAndUsesVariables) {
  Write("START", {u8"::START", u8"^macro(\"SHOW\")", u8"var%m", u8"%m=41", u8"%m+=1", u8"debug(%m)", u8"^endm",
                  u8"%dbg=1", u8"SHOW", u8"debug(\"after\")", u8"SHOW", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  auto boxes = Boxes();
  EXPECT_EQ(BoxesWith(boxes, "debugコマンド実行"), (std::vector<std::string>{Int("m", 42), "after", Int("m", 42)}));
  // The second call declares m again: the redeclaration is reported and lookups keep the first.
  EXPECT_EQ(BoxesWith(boxes, "デバッグ"), (std::vector<std::string>{"変数 m が再宣言されました。"}));
  EXPECT_EQ(g_RootContext.m_pChild, nullptr);
}

// A macro name is its defining file's: the ^gsb back into that file and every ^ret reading it
// again are silent, while another file's definition of the name is reported (once, as that file
// is read once) and its body dropped.
TEST_F(Flow, AMacroNameOfAnotherFileIsReportedOnce) {
  Write("START", {u8"::START", u8"^macro(\"M\")", u8"debug(\"start's\")", u8"^endm", u8"%dbg=1", u8"M",
                  u8"^gsb(OTHER)", u8"M", u8"^gsb(.AGAIN)", u8"M", u8"exit",
                  u8"::AGAIN", u8"debug(\"again\")", u8"^ret", u8"::END"});
  Write("OTHER", {u8"::START", u8"^macro(\"M\")", u8"debug(\"other's\")", u8"^endm", u8"M", u8"^ret", u8"::END"});
  // The M inside OTHER still runs the body from START, as do the calls after both returns. That
  // gives four times "start's", with "again" before the last.
  StartAfterLabel();
  Run();
  auto boxes = Boxes();
  EXPECT_EQ(BoxesWith(boxes, "debugコマンド実行"),
            (std::vector<std::string>{"start's", "start's", "start's", "again", "start's"}));
  EXPECT_EQ(BoxesWith(boxes, "マクロ名設定エラー"), (std::vector<std::string>{"マクロ名 M は既に使用されています。"}));
  // Five debug boxes and one name error: a second report for M, or one for START's own definition,
  // would raise the total.
  EXPECT_EQ(boxes.size(), 6u);
}

// The ^go runs in the macro's own context but has to move the root. If the child context stayed,
// the rest of the body would show "never", and so would the line after the call if the root had
// not moved.
TEST_F(Flow, MacroContextIsDroppedByJumps) {
  Write("START", {u8"::START", u8"^macro(\"JUMP\")", u8"debug(\"inmacro\")", u8"^go(.NEXT)", u8"debug(\"never\")",
                  u8"^endm", u8"%dbg=1", u8"JUMP", u8"debug(\"never\")", u8"::NEXT", u8"debug(\"next\")", u8"exit",
                  u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"inmacro", "next"}));
  EXPECT_EQ(g_RootContext.m_pChild, nullptr);
}

TEST_F(Flow, CommandsWithoutWaitsRunInOnePassUpToTheText) {
  Write("START", {u8"::START", u8"var%a", u8"%a=1", u8"mode(0)", u8"「テキスト」", u8"%a=2", u8"::END"});
  StartAfterLabel();
  // var, the assignment, mode and the text line make four. The pass stops at the text, so %a=2 has
  // not run and a is still 1.
  EXPECT_EQ(Pass(), 4);
  EXPECT_EQ(Calls().pendState, PND_TEXT);
  EXPECT_EQ(NodeInt(Var("a")), 1);
  // A waiting command ends the pass after it.
  Write("START", {u8"::START", u8"wait(10)", u8"%dbg=1", u8"::END"});
  StartAfterLabel();
  // Only the wait is counted; the assignment behind it is left for a later pass.
  EXPECT_EQ(Pass(), 1);
  EXPECT_EQ(Calls().pendState, PND_WAIT);
}

}  // namespace
}  // namespace zor_test
