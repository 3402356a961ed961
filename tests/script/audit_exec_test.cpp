// Executor behaviours checked beside the main executor tests: `array` only fills the argument
// slots, a long local label is cut in its key part, and a restart (the return to the title, a
// game load) drops a running macro context.
#include "script/scr_args.h"
#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

using ExecAudit = ExecTest;

TEST_F(ExecAudit, ArrayFillsTheArgumentSlotsAndNothingElse) {
  Write("START", {u8"::START", u8"array(\"a\",7,2.5)", u8"exit", u8"::END"});
  StartAfterLabel();
  ScrSetRegInt(42);
  const size_t vars = g_RootContext.m_Vars.m_nCount;
  ScrExecStatement(&g_RootContext);
  EXPECT_EQ(g_anArgType[0], uint32_t{'$'});
  EXPECT_STREQ(ScrArgStr(0), "a");
  EXPECT_EQ(g_anArgType[1], uint32_t{'%'});
  EXPECT_EQ(ScrArgInt(1), 7);
  EXPECT_EQ(g_anArgType[2], uint32_t{'!'});
  EXPECT_EQ(ScrArgFloat(2), 2.5f);
  EXPECT_EQ(g_anArgType[3], 0u);
  EXPECT_EQ(g_RootContext.m_Vars.m_nCount, vars);  // nothing declared
  EXPECT_EQ(Var("a"), nullptr);
  EXPECT_EQ(RegInt(), 42);
  EXPECT_EQ(Calls().nextStatement, 1);
  EXPECT_TRUE(Boxes().empty());
}

// The sub-label key part is 32 bytes: a local label of 40 bytes is kept as its first 31, and the
// read-already key formed from it is the cut name.
TEST_F(ExecAudit, LongLocalLabelIsCutInItsKeyPart) {
  const std::u8string name = u8"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789abcd";
  Write("START", {u8"::START", u8"%dbg=0", u8":" + name, u8"%dbg=0", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  const std::string cut(reinterpret_cast<const char*>(name.data()), 31);
  EXPECT_EQ(std::string(g_szSubLabel), cut);
  const NamedNode* mark = NamedListFind(g_pReadAlready, ("START,START," + cut).c_str());
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(NodeInt(mark), 5);
  EXPECT_TRUE(Boxes().empty());
}

// The return to the title and a game load restart the contexts before positioning the root:
// a macro context running at that moment is gone, and the root runs its own lines again.
TEST_F(ExecAudit, RestartDropsARunningMacroContext) {
  Write("START", {u8"::START", u8"^macro(\"M\")", u8"%dbg=1", u8"wait(10)", u8"debug(\"never\")", u8"^endm", u8"M",
                  u8"exit", u8"::END"});
  Write("TITLE", {u8"::START", u8"skipped", u8"%dbg=1", u8"debug(\"title\")", u8"exit", u8"::END"});
  StartAfterLabel();
  Pass();  // the call, then the body up to its wait
  ASSERT_NE(g_RootContext.m_pChild, nullptr);
  ASSERT_EQ(Calls().pendState, PND_WAIT);
  ScrRestartContexts();
  EXPECT_EQ(g_RootContext.m_pChild, nullptr);
  EXPECT_EQ(ScrInnermostContext(), &g_RootContext);
  Start("TITLE");  // as the return to the title positions: the second statement runs first
  Calls().pendState = PND_NONE;
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"title"}));
}

}  // namespace
}  // namespace zor_test
