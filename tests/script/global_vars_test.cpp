// save\global.dat: the record layout, the name substitution, the end word, a missing file and a
// damaged one.
#include "script/global_vars.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "tests/script/exec_test_util.h"

namespace zor_test {
namespace {

// Fixture that reads and writes save\global.dat as raw bytes, so a test can pin the layout without
// relying on the saver and loader agreeing with each other.
class GlobalDat : public ExecTest {
 protected:
  void SetUp() override {
    ExecTest::SetUp();
    // An ofstream does not create folders, so WriteBytes would write nothing without this one.
    std::filesystem::create_directories(Path().parent_path());
  }
  std::filesystem::path Path() const { return std::filesystem::path(Dir()) / "save" / "global.dat"; }
  // A file that cannot be opened gives an empty vector, which then fails the comparison with the
  // expected bytes.
  std::vector<uint8_t> Read() const {
    std::ifstream in(Path(), std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
  // Opening truncates, so each call replaces the whole file.
  void WriteBytes(const std::vector<uint8_t>& bytes) const {
    std::ofstream out(Path(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Encodes one name byte as the file stores it; the sum wraps to 8 bits. The name's terminator is
  // shifted as well, while the padding after it is plain zero.
  static uint8_t S(char c) { return static_cast<uint8_t>(static_cast<uint8_t>(c) + kGlobalNameShift); }
};

TEST_F(GlobalDat, RecordSizesFollowTheNameLength) {
  const int32_t one = 1;
  const float half = 0.5f;
  NamedListAppend("a", g_pGlobalVars, '%', &one);    // 1 byte: one name word
  NamedListAppend("abc", g_pGlobalVars, '!', &half); // 3 bytes: two name words
  NamedListAppend("e", g_pGlobalVars, '$', "");      // an empty string: one zero word
  NamedListAppend("s", g_pGlobalVars, '$', "abcd");  // four bytes and the NUL: two words
  ASSERT_EQ(SaveGlobalVars(), 1);
  // A record is the name, a word with the type letter, then the value. Names and strings of n
  // bytes take (n + 1) / 4 + 1 words: "abc" gives 4 / 4 + 1 = 2, although its terminator would fit
  // in one. 0.5f is 0x3F000000, low byte first. "RF" and two zeros end the file.
  std::vector<uint8_t> expect = {S('a'), S('\0'), 0, 0, '%', 0, 0, 0, 1, 0, 0, 0,
                                 S('a'), S('b'), S('c'), S('\0'), 0, 0, 0, 0, '!', 0, 0, 0, 0, 0, 0, 0x3F,
                                 S('e'), S('\0'), 0, 0, '$', 0, 0, 0, 0, 0, 0, 0,
                                 S('s'), S('\0'), 0, 0, '$', 0, 0, 0, 'a', 'b', 'c', 'd', 0, 0, 0, 0,
                                 'R', 'F', 0, 0};
  EXPECT_EQ(Read(), expect);

  // Empties the list first, so that everything found below must have come from the file.
  NamedListFree(g_pGlobalVars);
  ASSERT_EQ(LoadGlobalVars(), 1);
  std::vector<std::string> names;
  for (const NamedNode* n = g_pGlobalVars->m_pHead; n; n = n->m_pNext) names.push_back(n->m_szName);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "abc", "e", "s"}));
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "a")), 1);
  EXPECT_FLOAT_EQ(NodeFloat(NamedListFind(g_pGlobalVars, "abc")), 0.5f);
  EXPECT_STREQ(NodeStr(NamedListFind(g_pGlobalVars, "s")), "abcd");
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalDat, MissingFileIsCreatedAndTheListKept) {
  const int32_t one = 1;
  NamedListAppend("kept", g_pGlobalVars, '%', &one);
  ASSERT_EQ(LoadGlobalVars(), 1);
  // The new file holds just the end word; "kept" stays in memory and is not written by the load.
  EXPECT_EQ(Read(), (std::vector<uint8_t>{'R', 'F', 0, 0}));
  EXPECT_NE(NamedListFind(g_pGlobalVars, "kept"), nullptr);
}

TEST_F(GlobalDat, DamagedFilesKeepTheRecordsBeforeTheDamage) {
  // One whole record, a = 5, stands before each kind of damage.
  const std::vector<uint8_t> good = {S('a'), S('\0'), 0, 0, '%', 0, 0, 0, 5, 0, 0, 0};
  struct Case {
    const char* what;
    std::vector<uint8_t> tail;
  } cases[] = {
      {"no end word", {}},
      {"a name without its terminator", {S('x'), S('y')}},
      {"a string that runs off", {S('t'), S('\0'), 0, 0, '$', 0, 0, 0, 'a', 'b'}},
      {"a value cut short", {S('v'), S('\0'), 0, 0, '%', 0, 0, 0, 1, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> bytes = good;
    bytes.insert(bytes.end(), c.tail.begin(), c.tail.end());
    WriteBytes(bytes);
    EXPECT_EQ(LoadGlobalVars(), 0);
    EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "グローバル変数のロードに失敗しました。"}}));
    ASSERT_NE(NamedListFind(g_pGlobalVars, "a"), nullptr);
    EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "a")), 5);
    // The list is not cleared between rounds, so a count of one shows two things: a load replaces
    // what was there, and the damaged record adds no node.
    EXPECT_EQ(g_pGlobalVars->m_nCount, 1u);
  }
}

TEST_F(GlobalDat, ATypeWithoutValueIsSkipped) {
  // The "*" record is a name and a type word with no value words, so the next record begins right
  // after it. Reading a value here would swallow the name of "a".
  WriteBytes({S('q'), S('\0'), 0, 0, '*', 0, 0, 0, S('a'), S('\0'), 0, 0, '%', 0, 0, 0, 2, 0, 0, 0, 'R', 'F', 0, 0});
  ASSERT_EQ(LoadGlobalVars(), 1);
  EXPECT_EQ(g_pGlobalVars->m_nCount, 1u);
  EXPECT_EQ(NodeInt(NamedListFind(g_pGlobalVars, "a")), 2);
}

TEST_F(GlobalDat, AnImageBeyondSixtyFourKilobytesIsNotWritten) {
  // One such value makes an image of 60,016 bytes, which fits; two make 120,028.
  std::string big(60000, 'x');
  NamedListAppend("a", g_pGlobalVars, '$', big.c_str());
  ASSERT_EQ(SaveGlobalVars(), 1);
  const std::vector<uint8_t> before = Read();
  NamedListAppend("b", g_pGlobalVars, '$', big.c_str());
  EXPECT_EQ(SaveGlobalVars(), 0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"確認", "グローバル変数のセーブに失敗しました。"}}));
  EXPECT_EQ(Read(), before);  // the old file stays whole
}

TEST_F(GlobalDat, AFileLargerThanTheWriterMakesIsRefused) {
  const int32_t one = 1;
  NamedListAppend("kept", g_pGlobalVars, '%', &one);
  // The file begins with a valid end word, so a reader that ignored the size would succeed at
  // once. The refusal has to come from the size alone.
  WriteBytes({'R', 'F', 0, 0});
  // 100 GiB; the wide type is needed because 100 << 30 does not fit in an int.
  std::filesystem::resize_file(Path(), uintmax_t{100} << 30);  // sparse: no disk is spent
  EXPECT_EQ(LoadGlobalVars(), 0);
  EXPECT_EQ(Boxes(), (std::vector<Box>{{"エラー", "グローバル変数のロードに失敗しました。"}}));
  EXPECT_NE(NamedListFind(g_pGlobalVars, "kept"), nullptr);
  // The writer's largest image still loads.
  std::vector<uint8_t> full(kGlobalImageMax, 0);
  // The end word comes first and zeros fill the rest, so this shows that the limit itself is
  // allowed and that bytes after the end word are ignored.
  full[0] = 'R', full[1] = 'F';
  WriteBytes(full);
  EXPECT_EQ(LoadGlobalVars(), 1);
}

TEST_F(GlobalDat, PlantedLinksAreNotWrittenThroughAndStaleTemporariesGo) {
  namespace fs = std::filesystem;
  const fs::path save = Path().parent_path(), victim = fs::path(Dir()) / "victim.txt";
  std::ofstream(victim) << "mine";
  fs::create_symlink(victim, save / "global.dat.tmp");           // the name the writer once used
  fs::create_symlink(victim, save / "global.dat.tmp-0123abcd");  // a link of the writer's naming
  // The unnamed stream closes at the end of the statement, so the file is complete before the load
  // looks at the folder.
  std::ofstream(save / "global.dat.tmp-stale001") << "half a save";
  std::ofstream(save / "notes.tmp-x") << "not ours";
  // The load does the clearing: it removes an ordinary file with the temporary prefix but leaves
  // links and other names alone.
  ASSERT_EQ(LoadGlobalVars(), 1);
  EXPECT_FALSE(fs::exists(save / "global.dat.tmp-stale001"));
  EXPECT_TRUE(fs::exists(save / "notes.tmp-x"));
  EXPECT_TRUE(fs::is_symlink(save / "global.dat.tmp-0123abcd"));
  const int32_t one = 1;
  NamedListAppend("a", g_pGlobalVars, '%', &one);
  ASSERT_EQ(SaveGlobalVars(), 1);
  // The second save has to replace the file made by the first.
  ASSERT_EQ(SaveGlobalVars(), 1);
  EXPECT_TRUE(fs::is_symlink(save / "global.dat.tmp"));
  // symlink_status looks at the entry itself; a plain is_regular_file(Path()) would also accept a
  // link to a regular file.
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Path())));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(save)) left.push_back(e.path().filename().string());
  // A directory is listed in no fixed order. The full listing also shows that neither save left a
  // temporary behind.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"global.dat", "global.dat.tmp", "global.dat.tmp-0123abcd", "notes.tmp-x"}));
}

}  // namespace
}  // namespace zor_test
