// Read-already marks: one node per key, raised to the furthest statement, the cache followed.
#include "script/read_already.h"

#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

using ReadAlready = ExecTest;

TEST_F(ReadAlready, MarksGrowAndKeysFollowTheSubLabel) {
  ScrSetKeyPart(g_szScriptFile, "F");
  ScrSetKeyPart(g_szLabel, "L");
  g_szSubLabel[0] = '\0';
  g_RootContext.m_nLine = 5;
  MarkReadAlready();
  g_RootContext.m_nLine = 9;
  MarkReadAlready();
  g_RootContext.m_nLine = 3;
  MarkReadAlready();  // a mark only grows
  ScrSetKeyPart(g_szSubLabel, "^if12");
  g_RootContext.m_nLine = 12;
  MarkReadAlready();
  ASSERT_EQ(g_pReadAlready->m_nCount, 2u);
  EXPECT_EQ(NodeInt(NamedListFind(g_pReadAlready, "F,L,")), 9);
  EXPECT_EQ(NodeInt(NamedListFind(g_pReadAlready, "F,L,^if12")), 12);
  EXPECT_EQ(g_RootContext.m_pReadNode, NamedListFind(g_pReadAlready, "F,L,^if12"));
  g_szSubLabel[0] = '\0';
  g_RootContext.m_nLine = 10;
  MarkReadAlready();  // back to a known key: found, not appended
  EXPECT_EQ(g_pReadAlready->m_nCount, 2u);
  EXPECT_EQ(NodeInt(NamedListFind(g_pReadAlready, "F,L,")), 10);
}

TEST_F(ReadAlready, TheExecutorMarksBeforeEveryStatement) {
  Write("START", {u8"::START", u8"var%a", u8"%a=1", u8":sub", u8"%a=2", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(NodeInt(NamedListFind(g_pReadAlready, "START,START,")), 4);
  EXPECT_EQ(NodeInt(NamedListFind(g_pReadAlready, "START,START,sub")), 6);
}

}  // namespace
}  // namespace zor_test
