// The loader: labels, local labels, macros, the default script and the sources.
#include "script/scr_load.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "gfx/CArc.h"
#include "tests/support/huff_packer.h"

#include "script/scr_message.h"
#include "tests/script/script_test_util.h"
#include "tests/support/script_writer.h"

namespace zor_test {
namespace {

using LoadTest = ScriptTest;

// Keeps the list's own order, so a comparison also checks the order in which labels were appended.
// NodeInt reads each value, so this suits the label lists and not g_pMacros, whose nodes hold
// lists.
std::vector<std::pair<std::string, int32_t>> Pairs(const NamedList* list) {
  std::vector<std::pair<std::string, int32_t>> out;
  for (const NamedNode* n = list->m_pHead; n; n = n->m_pNext) out.emplace_back(n->m_szName, NodeInt(n));
  return out;
}

// The numbers are statement numbers, counted from 1 with labels included. Local labels sit under
// both START and NEXT, so the tests can see that a scan ends at the next :: label.
const std::string kBlocks = ScriptText({
    u8"::START",   // 1
    u8":loc1",     // 2
    u8"a",         // 3
    u8":loc2",     // 4
    u8"::NEXT",    // 5
    u8":loc3",     // 6
    u8"::END",     // 7
});

TEST_F(LoadTest, LabelsAndLocalLabels) {
  Load(kBlocks);
  EXPECT_EQ(Pairs(g_pLabels), (std::vector<std::pair<std::string, int32_t>>{{"START", 1}, {"NEXT", 5}, {"END", 7}}));
  EXPECT_EQ(Pairs(g_pLocalLabels), (std::vector<std::pair<std::string, int32_t>>{{"loc1", 2}, {"loc2", 4}}));
  // Running starts at the statement after the label: START is 1, so the line is 2.
  EXPECT_EQ(g_RootContext.m_nLine, 2);
  EXPECT_STREQ(NodeStr(g_RootContext.m_pLineNode), ":loc1");
  // The local labels are built afresh for the new starting label: NEXT is 5, so the scan covers
  // only :loc3 at 6 before ::END.
  Load(kBlocks, "NEXT");
  EXPECT_EQ(Pairs(g_pLocalLabels), (std::vector<std::pair<std::string, int32_t>>{{"loc3", 6}}));
  EXPECT_EQ(g_RootContext.m_nLine, 6);
  // The scan starts at the given number and replaces the list. From 3, loc1 at 2 is already
  // behind, loc2 at 4 is found, and ::NEXT at 5 ends it; loc3 from the last load is gone.
  ScrIndexLocalLabels(3);
  EXPECT_EQ(Pairs(g_pLocalLabels), (std::vector<std::pair<std::string, int32_t>>{{"loc2", 4}}));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoadTest, MissingLabelRunsTheDefaultScript) {
  // One missing label discards the whole file: its statements and its labels give way to the
  // three-line default script, which starts at its own START and so at ^ret.
  Load(kBlocks, "NOPE");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "「 NOPE 」ラベルは存在しません。\n「 T 」ファイルを無効化します。"}}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "^ret", "::END"}));
  EXPECT_EQ(Pairs(g_pLabels), (std::vector<std::pair<std::string, int32_t>>{{"START", 1}, {"END", 3}}));
  EXPECT_TRUE(g_pLocalLabels->empty());
  EXPECT_EQ(g_RootContext.m_nLine, 2);
  EXPECT_STREQ(NodeStr(g_RootContext.m_pLineNode), "^ret");
}

TEST_F(LoadTest, MissingFileRunsTheDefaultScript) {
  // The result is 1 even though the file is missing, because a runnable script is in place
  // afterwards; the failure shows only in the message.
  EXPECT_EQ(ScrLoadFile("NOFILE", nullptr), 1);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "「 NOFILE 」スクリプトファイルは存在しません。"}}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "^ret", "::END"}));
  EXPECT_EQ(g_RootContext.m_nLine, 2);
  // A missing file at a label that the default script lacks: both messages.
  ScrLoadFile("NOFILE", "X");
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "「 NOFILE 」スクリプトファイルは存在しません。"},
                                       {"エラー", "「 X 」ラベルは存在しません。\n「 NOFILE 」ファイルを無効化します。"}}));
}

// A macro body has its own list, and neither it nor the ^macro line counts in the file's
// numbering. That is why cmd, four lines further down than ::START suggests, is statement 2.
const std::string kMacros = ScriptText({
    u8"::START",           // 1
    u8"^macro(\"M\")",     // -
    u8"「あ」",             //   body 1
    u8"# inside",
    u8"^endm",             //   body 2
    u8"cmd",               // 2
    u8"::L",               // 3
    u8"x",                 // 4
    u8"::END",             // 5
});

TEST_F(LoadTest, MacrosTakeNoNumbersAndReloadsKeepTheNumbering) {
  Load(kMacros);
  const std::vector<std::string> numbered = {"::START", "cmd", "::L", "x", "::END"};
  EXPECT_EQ(Lines(), numbered);
  NamedNode* m = NamedListFind(g_pMacros, "M");
  ASSERT_NE(m, nullptr);
  // Type '*' marks a node whose value is another list. The body keeps its ^endm as the last
  // statement, and its text is compared as CP932 bytes.
  EXPECT_EQ(m->m_cType, '*');
  EXPECT_EQ(Lines(NodeList(m)), (std::vector<std::string>{"\x81\x75\x82\xa0\x81\x76", "^endm"}));
  EXPECT_EQ(NodeInt(NamedListFind(g_pLabels, "L")), 3);
  // Loading the file again (as every ^ret from a ^gsb, a game load and the return to the title
  // does) keeps the first definition and every statement number.
  Load(kMacros, "L");
  EXPECT_EQ(Lines(), numbered);
  EXPECT_EQ(NodeInt(NamedListFind(g_pLabels, "L")), 3);
  EXPECT_EQ(g_RootContext.m_nLine, 4);
  EXPECT_STREQ(NodeStr(g_RootContext.m_pLineNode), "x");
  EXPECT_EQ(g_pMacros->m_nCount, 1u);
  // m was fetched before the reload, so the same list pointer checks that the first body was kept
  // and not read in again.
  EXPECT_EQ(NodeList(NamedListFind(g_pMacros, "M")), NodeList(m));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoadTest, MacroOfAnotherFileIsReportedAndItsOwnFileReadsSilently) {
  ASSERT_TRUE(WriteScriptTxt(Dir(), "A", kMacros));
  ASSERT_TRUE(WriteScriptTxt(Dir(), "B", ScriptText({u8"::START", u8"^macro(\"M\")", u8"other", u8"^endm", u8"y",
                                                     u8"::END"})));
  ScrLoadFile("A", nullptr);
  ScrLoadFile("B", nullptr);  // as a ^gsb into B does
  // B's definition is refused because the name is taken, yet its body still gets no numbers: y is
  // statement 2, not 4.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "y", "::END"}));
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"マクロ名設定エラー", "マクロ名 M は既に使用されています。"}}));
  ScrLoadFile("a", "L");  // and the ^ret back into A (file names match in any case)
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "cmd", "::L", "x", "::END"}));
  EXPECT_EQ(g_RootContext.m_nLine, 4);
  EXPECT_EQ(Lines(NodeList(NamedListFind(g_pMacros, "M"))).size(), 2u);
  EXPECT_TRUE(Boxes().empty());
}

// Refusals come in two kinds. With an unusable name only the ^macro line is dropped, and the body
// and its ^endm become ordinary numbered statements. With a name already in use the whole
// definition is skipped, so the numbering stays the same as if it had been accepted.
TEST_F(LoadTest, MacroRefusals) {
  // The variable has to exist before Load, because a macro name given as $mn is looked up while
  // the file is being read.
  SetStr("mn", "FROMVAR");
  Load(ScriptText({
      u8"::START",              // 1
      u8"^macro(\"title\")",    // refused: its body is numbered
      u8"b1",                   // 2
      u8"^endm",                // 3
      u8"^macro(M)",            // refused: no ("
      u8"b2",                   // 4
      u8"^endm",                // 5
      u8"^macro(\"$mn\")",      // the name from a string variable
      u8"b3",
      u8"^endm",
      u8"^macro(\"$none\")",    // refused: no such variable
      u8"b4",                   // 6
      u8"^endm",                // 7
      u8"^macro(\"D\")",
      u8"d1",
      u8"^endm",
      u8"^macro(\"D\")",        // a second definition in the same file: reported, not numbered
      u8"d2",
      u8"^endm",
      u8"::END",                // 8
  }));
  // Three refused names leave two statements each, which with ::START and ::END makes eight; the
  // second D adds none.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "b1", "^endm", "b2", "^endm", "b4", "^endm", "::END"}));
  EXPECT_EQ(Boxes(), (std::vector<Box>{
                         {"マクロ名設定エラー", "マクロ名にキーワード title は使用できません。"},
                         {"マクロ名設定エラー", "マクロ定義 ^macro(M) の書式が不正です。^macro(\"名前\") と書いてください。"},
                         {"マクロ名設定エラー", "マクロ名を与える文字列変数 none は宣言されていません。"},
                         {"マクロ名設定エラー", "マクロ名 D は既に使用されています。"},
                     }));
  ASSERT_NE(NamedListFind(g_pMacros, "FROMVAR"), nullptr);
  EXPECT_EQ(Lines(NodeList(NamedListFind(g_pMacros, "FROMVAR"))), (std::vector<std::string>{"b3", "^endm"}));
  EXPECT_EQ(Lines(NodeList(NamedListFind(g_pMacros, "D"))), (std::vector<std::string>{"d1", "^endm"}));
}

TEST_F(LoadTest, MacroWithoutEndmStopsAtTheEndOfTheText) {
  // With no ^endm to stop it the body swallows ::END as well, and only ::START is left as a
  // numbered statement.
  Load("::START\r\n^macro(\"M\")\r\na\r\n::END\r\n");
  EXPECT_EQ(Lines(NodeList(NamedListFind(g_pMacros, "M"))), (std::vector<std::string>{"a", "::END"}));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START"}));
  EXPECT_EQ(g_RootContext.m_nLine, 2);
  // The start is still label + 1, here 2, but there is no such statement, so m_pLineNode can be
  // null after a load.
  EXPECT_EQ(g_RootContext.m_pLineNode, nullptr);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(LoadTest, LocalLabelScanStopsAt65536) {
  std::string text = "::START\r\n";
  // i equals the statement number, since ::START is 1 and the loop begins at 2. Local labels stand
  // at 65535 and 65536 only, and the first must be the last one indexed.
  for (int i = 2; i < 65540; ++i) text += (i == 65535 || i == 65536) ? ":l" + std::to_string(i) + "\r\n" : "x\r\n";
  text += "::END\r\n";
  Load(text);
  EXPECT_EQ(Pairs(g_pLocalLabels), (std::vector<std::pair<std::string, int32_t>>{{"l65535", 65535}}));
}

TEST_F(LoadTest, SourcesInTheirOrder) {
  // Each text carries the name of its source as statement 2, so Lines() shows which copy was
  // loaded. A exists in all three places, B in two and C only in the archive, which pins the
  // order: .txt, then .scr, then archive.
  auto text = [](const char8_t* from) { return ScriptText({u8"::START", from, u8"::END"}); };
  ASSERT_TRUE(WriteScriptTxt(Dir(), "A", text(u8"txt")));
  ASSERT_TRUE(WriteScriptScr(Dir(), "A", text(u8"scr")));
  ASSERT_TRUE(WriteScriptScr(Dir(), "B", text(u8"scr")));
  ASSERT_TRUE(WriteScriptArchive(Dir() + "/SCR.QVA", {{"A", text(u8"arc")}, {"B", text(u8"arc")}, {"C", text(u8"arc")}}));
  CArc arc;
  ASSERT_EQ(arc.Open((std::string(g_szBaseDir) + "\\SCR.QVA").c_str(), 0), 1);
  g_pScrArc = &arc;
  struct Case {
    const char* file;
    const char* from;
  } cases[] = {{"A", "txt"}, {"B", "scr"}, {"C", "arc"}, {"a", "txt"}, {"c", "arc"}};
  for (const Case& c : cases) {
    ScrLoadFile(c.file, nullptr);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", c.from, "::END"})) << c.file;
    EXPECT_EQ(g_RootContext.m_nLine, 2);
  }
  EXPECT_TRUE(Boxes().empty());
  ScrLoadFile("D", nullptr);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "「 D 」スクリプトファイルは存在しません。"}}));
  // arc is a local object, so the global pointer must be cleared before the test returns, or a
  // later load would use a dead archive.
  g_pScrArc = nullptr;
}

TEST_F(LoadTest, PackedSourceThatDoesNotUnpack) {
  std::vector<uint8_t> packed = HuffPack(ScriptText({u8"::START", u8"「長い行です」", u8"::END"}));
  // A file that is present but does not unpack is reported as broken, not as missing, and the
  // default script runs in its place.
  packed.resize(packed.size() / 2);  // the codes end early
  std::filesystem::create_directories(Dir() + "/SCR");
  {
    // Each stream is a temporary, closed at the end of its statement, so the data is on disk
    // before the loader opens the file.
    std::ofstream(Dir() + "/SCR/CUT.scr", std::ios::binary).write(reinterpret_cast<const char*>(packed.data()), packed.size());
    // The length is given because the second byte is a NUL, at which a plain string write would
    // stop.
    std::ofstream(Dir() + "/SCR/TINY.scr", std::ios::binary).write("\x05\x00", 2);
  }
  for (const char* name : {"CUT", "TINY"}) {
    ScrLoadFile(name, nullptr);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "「 " + std::string(name) + " 」スクリプトファイルが壊れています。"}}));
    EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "^ret", "::END"}));
  }
  // An empty packed script is empty text: its label is missing.
  ASSERT_TRUE(WriteScriptScr(Dir(), "EMPTY", ""));
  ScrLoadFile("EMPTY", nullptr);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "「 START 」ラベルは存在しません。\n「 EMPTY 」ファイルを無効化します。"}}));
}

}  // namespace
}  // namespace zor_test
