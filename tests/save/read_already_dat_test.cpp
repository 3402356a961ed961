// save\readal.dat: the marks of a first run, round trips, the mark a save makes first, the list
// a load replaces, damaged and unreadable files.
#include <cstring>

#include "script/read_already.h"
#include "tests/save/save_fixture.h"
#include "tests/support/save_writer.h"

namespace zor_test {
namespace {

// A load that fails shows exactly this box. The failed save further down has another caption and
// text, so the two cannot be confused.
const SaveBox kLoadFailed{"エラー", "既読情報のロードに失敗しました。"};
using Marks = std::vector<std::pair<std::string, int32_t>>;

// Walks from the head, so the pairs keep list order and a comparison with Marks checks order as
// well as content. A node whose type is not '%' fails the test but does not stop the walk.
Marks ListMarks() {
  Marks out;
  for (const NamedNode* n = g_pReadAlready->m_pHead; n; n = n->m_pNext) {
    EXPECT_EQ(n->m_cType, '%');
    out.emplace_back(n->m_szName, NodeInt(n));
  }
  return out;
}

void At(const char* file, const char* label, const char* sub, int32_t line) {
  std::snprintf(g_szScriptFile, sizeof g_szScriptFile, "%s", file);
  std::snprintf(g_szLabel, sizeof g_szLabel, "%s", label);
  std::snprintf(g_szSubLabel, sizeof g_szSubLabel, "%s", sub);
  g_RootContext.m_nLine = line;
}

using ReadalDat = SaveTest;

TEST_F(ReadalDat, AFirstRunWritesItsOneMark) {
  ASSERT_EQ(LoadReadAlready(), 1);
  // Read also gives an empty vector for a missing file, so it takes the Exists check to show that
  // the load created one.
  EXPECT_TRUE(Read("readal.dat").empty());
  EXPECT_TRUE(Exists("readal.dat"));
  At("START", "START", "", 2);
  MarkReadAlready();  // the system initialisation's mark
  g_RootContext.m_nLine = 3;
  ASSERT_EQ(SaveReadAlready(), 1);
  // The key's 12 characters need a NUL and are padded to a multiple of four, which makes 16 bytes.
  // The type word '%', the line as a little-endian 3 and a zero end word follow. There is one
  // record, as the save raised the mark from 2 to 3.
  const std::vector<uint8_t> expect = {'S', 'T', 'A', 'R', 'T', ',', 'S', 'T', 'A', 'R', 'T', ',', 0, 0, 0, 0,
                                       '%', 0,   0,   0,   3,   0,   0,   0,   0,   0,   0,   0};
  EXPECT_EQ(Read("readal.dat"), expect);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReadalDat, MarksComeBackAndWriteTheSameBytes) {
  // The keys cover different paddings: "START,START,^if30" has 17 characters and takes 20 bytes,
  // while the last has 31 + 1 + 31 + 1 + 31 = 95 and fills 96 with just its NUL.
  const Marks marks = {{"START,START,", 12}, {"START,START,^if30", 31}, {"第一章,冒頭,", 400}, {"abc,d,", 0},
                       {std::string(31, 'F') + "," + std::string(31, 'L') + "," + std::string(31, 'S'), 0x7FFFFFFF}};
  Write("readal.dat", ReadalDatBytes(marks));
  ASSERT_EQ(LoadReadAlready(), 1);
  EXPECT_EQ(ListMarks(), marks);
  At("x", "y", "", 0);
  ASSERT_EQ(SaveReadAlready(), 1);  // the current position's mark comes last
  Marks more = marks;
  more.emplace_back("x,y,", 0);
  EXPECT_EQ(Read("readal.dat"), ReadalDatBytes(more));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(ReadalDat, ASaveFirstMarksTheCurrentStatement) {
  Write("readal.dat", ReadalDatBytes({{"A,B,", 5}}));
  ASSERT_EQ(LoadReadAlready(), 1);
  At("A", "B", "", 9);  // the executor has not run a statement here yet
  ASSERT_EQ(SaveReadAlready(), 1);
  EXPECT_EQ(Read("readal.dat"), ReadalDatBytes({{"A,B,", 9}}));
}

TEST_F(ReadalDat, ALoadReplacesTheListAndForgetsTheCachedMark) {
  At("OLD", "L", "", 4);
  MarkReadAlready();
  // The mark just made is cached here. The load replaces the list this node belongs to, so it has
  // to reset the pointer as well.
  ASSERT_NE(g_RootContext.m_pReadNode, nullptr);
  Write("readal.dat", ReadalDatBytes({{"NEW,L,", 7}, {"OLD,L,", 2}}));
  ASSERT_EQ(LoadReadAlready(), 1);
  EXPECT_EQ(g_RootContext.m_pReadNode, nullptr);
  MarkReadAlready();  // finds the loaded mark of the same key and raises it
  EXPECT_EQ(ListMarks(), (Marks{{"NEW,L,", 7}, {"OLD,L,", 4}}));

  Write("readal.dat", {});  // an empty file holds no marks
  ASSERT_EQ(LoadReadAlready(), 1);
  EXPECT_TRUE(ListMarks().empty());
  Write("readal.dat", {0, 0, 0, 0});
  ASSERT_EQ(LoadReadAlready(), 1);
  EXPECT_TRUE(ListMarks().empty());
  EXPECT_TRUE(Boxes().empty());
}

// Unlike an empty file, which clears the list, a missing one leaves the marks in memory as they
// are.
TEST_F(ReadalDat, AMissingFileIsMadeEmptyAndTheListKept) {
  At("A", "B", "", 3);
  MarkReadAlready();
  ASSERT_EQ(LoadReadAlready(), 1);
  EXPECT_EQ(ListMarks(), (Marks{{"A,B,", 3}}));
  EXPECT_TRUE(Exists("readal.dat"));
  EXPECT_TRUE(Read("readal.dat").empty());
}

TEST_F(ReadalDat, ADamagedFileLeavesTheListAndIsSetAside) {
  const std::vector<uint8_t> good = ReadalDatBytes({{"START,START,", 12}, {"A,B,c", 5}});
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Starts at 1 because a file of no bytes is valid. At n = 24 the first record is complete (16 +
  // 4 + 4 bytes), yet the load must fail because no end word follows.
  for (size_t n = 1; n < good.size(); ++n) cases.push_back({"cut at " + std::to_string(n), {good.begin(), good.begin() + n}});
  cases.push_back({"a key without its NUL", std::vector<uint8_t>{'A', ',', 'B', ',', 'C', 'D', 'E', 'F'}});
  // The first byte is zero but the first word is not, so this is a record with an empty key and
  // not the end word.
  cases.push_back({"an empty key", std::vector<uint8_t>{0, 'x', 0, 0, '%', 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}});
  cases.push_back({"a key longer than a node holds", ReadalDatBytes({{std::string(243, 'k'), 1}})});
  cases.push_back({"a megabyte without a NUL", std::vector<uint8_t>(1 << 20, 'A')});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLists();
    At("KEPT", "L", "", 6);
    MarkReadAlready();
    // Removes the copy set aside in the previous pass, so the check of readal.dat.bad can only be
    // met by this pass's file.
    std::filesystem::remove(Save() / "readal.dat.bad");
    Write("readal.dat", c.bytes);
    EXPECT_EQ(LoadReadAlready(), 0);
    EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
    EXPECT_EQ(ListMarks(), (Marks{{"KEPT,L,", 6}}));
    EXPECT_EQ(Read("readal.dat.bad"), c.bytes);
    EXPECT_FALSE(Exists("readal.dat"));
    ASSERT_EQ(SaveReadAlready(), 1);
    EXPECT_EQ(Read("readal.dat"), ReadalDatBytes({{"KEPT,L,", 6}}));
  }
}

TEST_F(ReadalDat, AFileTooLargeToReadIsSetAside) {
  Write("readal.dat", ReadalDatBytes({{"A,B,", 5}}));
  std::filesystem::resize_file(Save() / "readal.dat", std::uintmax_t{300} << 20);  // sparse
  At("KEPT", "L", "", 6);
  MarkReadAlready();
  EXPECT_EQ(LoadReadAlready(), 0);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  EXPECT_EQ(ListMarks(), (Marks{{"KEPT,L,", 6}}));
  // Compares the size alone, which avoids reading 300 MB back.
  EXPECT_EQ(std::filesystem::file_size(Save() / "readal.dat.bad"), std::uintmax_t{300} << 20);
  std::filesystem::remove(Save() / "readal.dat.bad");
}

TEST_F(ReadalDat, FailedReadsAndWritesKeepTheFile) {
  const std::vector<uint8_t> good = ReadalDatBytes({{"A,B,", 5}});
  Write("readal.dat", good);
  plat::SetFault(plat::Fault::kFileRead, true);
  EXPECT_EQ(LoadReadAlready(), 0);
  plat::SetFault(plat::Fault::kFileRead, false);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  EXPECT_EQ(Read("readal.dat.bad"), good);

  // The failed load moved the good file to readal.dat.bad, so it is written again for the half
  // that tests saving.
  Write("readal.dat", good);
  ASSERT_EQ(LoadReadAlready(), 1);
  At("A", "B", "", 50);
  plat::SetFault(plat::Fault::kFileWrite, true);
  EXPECT_EQ(SaveReadAlready(), 0);
  plat::SetFault(plat::Fault::kFileWrite, false);
  EXPECT_EQ(Boxes(), (std::vector<SaveBox>{{"確認", "既読情報のセーブに失敗しました。"}}));
  EXPECT_EQ(Read("readal.dat"), good);
  EXPECT_EQ(ListMarks(), (Marks{{"A,B,", 50}}));  // the mark was made in memory all the same
}

}  // namespace
}  // namespace zor_test
