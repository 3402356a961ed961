/*
 * Checks what the built-in setup leaves behind: the first variables and the frame of the root
 * context, the list of named constants, and "reg", which takes command results. The list tests
 * follow m_pNext from m_pHead, so they pin the order of the nodes as well as their names, types
 * and values. The last test empties the lists and creates the builtins again.
 */
#include "script/builtin_vars.h"

#include <gtest/gtest.h>

#include "tests/script/script_test_util.h"

namespace zor_test {
namespace {

TEST_F(ScriptTest, BuiltinVariablesInOrder) {
  const NamedNode* n = g_RootContext.m_Vars.m_pHead;
  ASSERT_NE(n, nullptr);
  EXPECT_STREQ(n->m_szName, "reg");
  EXPECT_EQ(n->m_cType, '$');
  EXPECT_STREQ(NodeStr(n), "");
  EXPECT_EQ(ScrReg(), n);
  n = n->m_pNext;
  EXPECT_STREQ(n->m_szName, "dbg");
  EXPECT_EQ(n->m_cType, '%');
  EXPECT_EQ(NodeInt(n), 0);
  n = n->m_pNext;
  EXPECT_STREQ(n->m_szName, "bgm");
  EXPECT_EQ(n->m_cType, '$');
  EXPECT_STREQ(NodeStr(n), "");
  EXPECT_EQ(n->m_pNext, nullptr);
  ASSERT_NE(g_RootContext.m_Frames.m_pHead, nullptr);
  EXPECT_STREQ(g_RootContext.m_Frames.m_pHead->m_szName, "top");
  EXPECT_EQ(g_RootContext.m_Frames.m_pHead->m_cType, '%');
  EXPECT_EQ(NodeInt(g_RootContext.m_Frames.m_pHead), 0);
  EXPECT_EQ(g_RootContext.m_Frames.m_nCount, 1u);
}

TEST_F(ScriptTest, NamedConstantsInOrder) {
  struct Case {
    const char* name;
    int32_t value;
  } table[] = {
      {"ALL", -1},     {"NUM", 0},       {"SIZE", 1},     {"POS", 2},       {"TRANS", 3},    {"MEMBER", 3},
      {"SYS", 4},      {"TXT", 4},       {"MAX", 4},      {"ADD", 5},       {"CEL", 5},      {"DIR", 5},
      {"PNT", 6},      {"FRM", 6},       {"COLOR", 6},    {"FP", 7},        {"VALUE", 7},    {"PP", 8},
      {"PER", 8},      {"BTN", 9},       {"MOD", 10},     {"BL_BCK", 0},    {"BL_FWD", 1},   {"BL_TOP", 2},
      {"BL_BTM", 3},   {"BL_EXT", 4},    {"OL_CUTIN", 0}, {"OL_RGB", 1},    {"OL_MASK", 2},  {"OL_BL", 10},
      {"OL_BR", 11},   {"OL_BT", 12},    {"OL_BB", 13},   {"OL_WL", 15},    {"OL_WR", 16},   {"OL_WT", 17},
      {"OL_WB", 18},   {"EF_L2R", 1},    {"EF_R2L", 2},   {"EF_T2B", 3},    {"EF_B2T", 4},   {"EF_SLR", 11},
      {"EF_STB", 12},  {"EF_RLR", 16},   {"EF_RRL", 17},  {"LEFT", 65520},  {"CENTER", 65521}, {"RIGHT", 65522},
      {"NON", 65523},
  };
  // The list and the table are walked in step. A list that is too short stops at the ASSERT inside
  // the loop, and one that is too long leaves n non-null after it.
  const NamedNode* n = g_pConstants->m_pHead;
  for (const Case& c : table) {
    ASSERT_NE(n, nullptr) << c.name;
    EXPECT_STREQ(n->m_szName, c.name);
    EXPECT_EQ(n->m_cType, '%');
    EXPECT_EQ(NodeInt(n), c.value) << c.name;
    // Values may repeat (NUM and BL_BCK are both 0), but a repeated name would make the lookup
    // return an earlier node.
    EXPECT_EQ(NamedListFind(g_pConstants, c.name), n);  // each name's first node
    n = n->m_pNext;
  }
  EXPECT_EQ(n, nullptr);
}

TEST_F(ScriptTest, RegTakesTheResultsType) {
  // The pointer is taken once and kept: each setter must change type and value in this node, since
  // a new node would leave reg stale.
  NamedNode* reg = ScrReg();
  ScrSetRegInt(1);
  EXPECT_EQ(reg->m_cType, '%');
  EXPECT_EQ(NodeInt(reg), 1);
  ScrSetRegString("x");
  EXPECT_EQ(reg->m_cType, '$');
  EXPECT_STREQ(NodeStr(reg), "x");
  ScrSetRegFloat(0.5f);
  EXPECT_EQ(reg->m_cType, '!');
  EXPECT_EQ(NodeFloat(reg), 0.5f);
  EXPECT_EQ(ScrReg(), reg);  // still the first variable
}

TEST_F(ScriptTest, EmptyListsThenBuiltinsAgain) {
  // Gives g_pMacros something to lose, so the empty check below is not met by chance.
  NamedListAppend("M", g_pMacros, '*', nullptr);
  ScrEmptyLists();
  EXPECT_TRUE(g_pMacros->empty());
  EXPECT_TRUE(g_RootContext.m_Vars.empty());
  EXPECT_TRUE(g_pConstants->empty());
  ScrCreateBuiltins();
  // reg, dbg and bgm; leftovers from before the emptying would raise the count.
  EXPECT_EQ(g_RootContext.m_Vars.m_nCount, 3u);
}

}  // namespace
}  // namespace zor_test
