// The variable commands: debug, def, var, the containers and global, which asks for global.dat
// to be written.
#include "script/cmd_vars.h"
#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

using VarCommands = ExecTest;

// Eight debug statements give seven outputs, as the first comes before %dbg=1. Variables are shown
// with type and name, literals bare and 0x10 in decimal. An undeclared name or a queue gives a
// message of its own instead of a value.
TEST_F(VarCommands, DebugShowsOnlyWithDbgSet) {
  Write("START", {u8"::START", u8"var%x,$s,!f", u8"%x=3", u8"$s=\"abc\"", u8"debug(%x)", u8"%dbg=1", u8"debug(%x)",
                  u8"debug($s)", u8"debug(!f)", u8"debug(%none)", u8"debug(\"lit\")", u8"debug(0x10)", u8"def", u8"que(\"q\",1)",
                  u8"debug(%q)", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  EXPECT_EQ(Debug(), (std::vector<std::string>{"整数変数 x の値は 3 です。", "文字列変数 s の値は abc です。",
                                               "実数変数 f の値は 0.000000 です。", "変数 none は宣言されていません。",
                                               "lit", "16", "q は表示できません。"}));
}

TEST_F(VarCommands, DefAndVarDeclareOnce) {
  // The command word takes letters and digits, so a name that follows it directly begins with a
  // double-byte character.
  Write("START", {u8"::START", u8"def 名\"text\"", u8"def円周-3.5", u8"def定数-7", u8"def 定数\"again\"", u8"var%a,$b,!c",
                  u8"%a=4", u8"var%a", u8"var&z", u8"exit", u8"::END"});
  StartAfterLabel();
  Run();
  ASSERT_NE(Var("名"), nullptr);
  EXPECT_EQ(NodeStr(Var("名")), std::string("text"));
  // The literal decides the type: -3.5 has a fraction and makes a '!' constant, while -7 is read
  // back as an integer.
  ASSERT_NE(Var("円周"), nullptr);
  EXPECT_EQ(Var("円周")->m_cType, '!');
  EXPECT_FLOAT_EQ(NodeFloat(Var("円周")), -3.5f);
  EXPECT_EQ(NodeInt(Var("定数")), -7);
  EXPECT_EQ(Var("b")->m_cType, '$');
  EXPECT_EQ(Var("c")->m_cType, '!');
  EXPECT_EQ(NodeInt(Var("a")), 4);  // the first node keeps its value
  // One box each for the second def of a constant, the second var of a and the prefix & that names
  // no type. The good declarations report nothing.
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "定数 定数 が再宣言されているか、同じ名前の変数が存在します。"},
                                       {"デバッグ", "変数 a が再宣言されました。"},
                                       {"デバッグ", "変数zの宣言に不正な識別子が使用されています。"}}));
}

// The queue holds 1, 2, "x" and gives them in that order. The stack holds 1, 2, 2.5 and gives 2.5,
// then 2, so its 1 is still there at the end.
TEST_F(VarCommands, QueuesStacksAndPools) {
  Write("START", {u8"::START", u8"que(\"q\",1)", u8"enque(\"q\",2,\"x\")", u8"deque(\"q\")", u8"::a", u8"deque(\"q\")",
                  u8"::b", u8"deque(\"q\")", u8"::c", u8"stack(\"s\",1)", u8"push(\"s\",2,2.5)", u8"pop(\"s\")", u8"::d",
                  u8"pop(\"s\")", u8"::e", u8"exit", u8"::END"});
  StartAfterLabel();
  std::vector<std::pair<char, std::string>> seen;
  // Takes can leave an integer, a string or a float in reg, so the type is read first and the
  // value is fetched to match.
  auto note = [&] {
    seen.push_back({RegType(), RegType() == '$' ? RegStr() : RegType() == '!' ? std::to_string(NodeFloat(ScrReg()))
                                                                              : std::to_string(RegInt())});
  };
  // Each block label marks a point after a take.
  for (int i = 0; i < 5; ++i) {
    // At least one statement must run before the check, because the line node still stands on the
    // label that ended the previous round.
    do {
      ScrExecStatement(&g_RootContext);
    } while (NodeStr(g_RootContext.m_pLineNode)[0] != ':' || NodeStr(g_RootContext.m_pLineNode)[1] != ':');
    note();
  }
  EXPECT_EQ(seen, (std::vector<std::pair<char, std::string>>{
                      {'%', "1"}, {'%', "2"}, {'$', "x"}, {'!', std::to_string(2.5f)}, {'%', "2"}}));
  EXPECT_TRUE(Boxes().empty());
  // The queue is left empty, not removed.
  ASSERT_NE(Var("q"), nullptr);
  EXPECT_TRUE(NodeList(Var("q"))->empty());
}

// The three kinds of container share one set of names: once p is a queue, que, stack and pool on p
// are each refused, with a message naming the kind that was asked for.
TEST_F(VarCommands, ContainerMessages) {
  Write("START", {u8"::START", u8"que(\"q\")", u8"enque(\"q\",1)", u8"push(\"none\",1)", u8"que(\"p\",1)",
                  u8"que(\"p\",2)", u8"stack(\"p\",1)", u8"pool(\"p\",1)", u8"pool(\"o\",1)", u8"deque(\"p\")",
                  u8"deque(\"p\")", u8"pop(\"dbg\")", u8"exit", u8"::END"});
  StartAfterLabel();
  // A start value that no take can give. The first deque of p replaces it with 1; the second finds
  // p empty and pop("dbg") finds no container, and both leave reg as it was.
  ScrSetRegInt(5);
  Run();
  EXPECT_EQ(BoxesWith(Boxes(), "デバッグ"),
            (std::vector<std::string>{"キュー変数 q が宣言されていません。", "スタック変数 none が宣言されていません。",
                                      "キュー変数 p が再宣言されました。", "スタック変数 p が再宣言されました。",
                                      "プール変数 p が再宣言されました。", "キュー変数 p は空です。",
                                      "変数 dbg はキュー、スタック、プール変数ではありません。"}));
  EXPECT_EQ(RegInt(), 1);  // the one take that found an item
  // Items are named nodes too, and those of a pool carry the name "pool".
  const NamedNode* item = NodeList(Var("o"))->m_pHead;
  ASSERT_NE(item, nullptr);
  EXPECT_STREQ(item->m_szName, "pool");
  EXPECT_EQ(NodeInt(item), 1);
}

using GlobalCommand = ExecTest;

// global leaves the previous value in reg, or -1 if the variable did not exist. The value -1 as an
// argument only asks, so it neither declares nor changes anything.
TEST_F(GlobalCommand, DeclaresQueriesAndAsksForGlobalDat) {
  Write("START", {u8"::START", u8"global(%flag,1)", u8"::a", u8"global(%flag,-1)", u8"::b", u8"global(%other,-1)",
                  u8"::c", u8"global(%flag,7)", u8"::d", u8"global($name,\"ab\")", u8"::e", u8"exit", u8"::END"});
  StartAfterLabel();
  // Stops with the label as the current line, before it is executed. The label must lie ahead of
  // the current line, so the calls below follow script order.
  auto runTo = [&](const char* label) {
    while (std::string(NodeStr(g_RootContext.m_pLineNode)) != label) ScrExecStatement(&g_RootContext);
  };
  // Taking the log also empties it, so each call counts only the writes asked for since the last
  // one.
  auto saves = [&] {
    int n = 0;
    for (const std::string& line : Calls().TakeLog()) n += line == "SaveGlobalVars";
    return n;
  };
  runTo("::a");
  EXPECT_EQ(RegInt(), -1);
  EXPECT_EQ(saves(), 1);
  runTo("::b");
  EXPECT_EQ(RegInt(), 1);
  EXPECT_EQ(saves(), 0);  // a query writes nothing
  runTo("::c");
  // The query for an unknown name also gives -1, and the lookup below shows that it did not
  // declare the name.
  EXPECT_EQ(RegInt(), -1);
  EXPECT_EQ(saves(), 0);
  EXPECT_EQ(NamedListFind(g_pGlobalVars, "other"), nullptr);
  runTo("::d");
  EXPECT_EQ(RegInt(), 1);  // the previous value
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "flag")), 7);
  EXPECT_EQ(saves(), 1);
  runTo("::e");
  EXPECT_EQ(RegInt(), -1);
  EXPECT_EQ(saves(), 1);
  EXPECT_STREQ(NodeStr(NamedListFind(g_pGlobalVars, "name")), "ab");
  // flag and name; changing flag from 1 to 7 reused its node.
  EXPECT_EQ(g_pGlobalVars->m_nCount, 2u);
  EXPECT_TRUE(Boxes().empty());
}

// DeclareGlobalVar takes the text after the opening parenthesis, with the closing one still in it.
// It is called directly here, without a script around it.
TEST_F(GlobalCommand, ValuesFromVariablesAndBadPrefixes) {
  const int32_t v = 0x12345678;
  NamedListAppend("iv", &g_RootContext.m_Vars, '%', &v);
  NamedListAppend("sv", &g_RootContext.m_Vars, '$', "str");
  // Blanks around the name, the comma and the value are ignored.
  DeclareGlobalVar(" !f , %iv )");
  DeclareGlobalVar("$s,$sv)");
  DeclareGlobalVar("%z)");
  DeclareGlobalVar("%m,%missing)");
  DeclareGlobalVar("flag,1)");
  DeclareGlobalVar("%w;)");
  const NamedNode* f = NamedListFind(g_pGlobalVars, "f");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_cType, '!');
  // The value is compared as raw bits because f is a float fed from an integer variable. A
  // conversion would have stored 305419896.0, whose bits differ.
  uint32_t bits;
  std::memcpy(&bits, f->m_pValue, 4);
  EXPECT_EQ(bits, 0x12345678u);  // the 4 bytes, unchanged
  EXPECT_STREQ(NodeStr(NamedListFind(g_pGlobalVars, "s")), "str");
  // Without a value the variable starts at 0. A source variable that does not exist is reported,
  // yet m is still declared with 0.
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "z")), 0);
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "m")), 0);
  // The stray semicolon stops the declaration, and the list below holds no message for it.
  EXPECT_EQ(NamedListFind(g_pGlobalVars, "w"), nullptr);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"デバッグ", "globalコマンドの引数変数が存在しません。"},
                                       {"デバッグ", "グローバル変数flagの宣言に型識別子がありません。"}}));
}

}  // namespace
}  // namespace zor_test
