// save\global.dat: the record layout and name shift, round trips, names of every two-byte
// character, growth past the old fixed image, damaged and unreadable files.
#include <cstring>

#include "tests/save/save_fixture.h"
#include "tests/support/save_writer.h"

namespace zor_test {
namespace {

// Runs SaveGlobalVars and LoadGlobalVars on files in the fixture's save folder and checks three
// things: the list at g_pGlobalVars, the bytes on disk and the message boxes shown. The Add
// helpers fill the list and Vars copies it into plain values, so a round trip takes its copy,
// frees the list, loads and compares. The copy must come before NamedListFree. The failure tests
// check that a bad file or a failed write costs neither the list nor the data already on disk.
const SaveBox kLoadFailed{"エラー", "グローバル変数のロードに失敗しました。"};

// Adds 0x81 and keeps the low byte: 'M' (0x4D) becomes 0xCE and the terminator becomes 0x81. In a
// shifted name a real 0 is therefore fill, not the end.
uint8_t S(char c) { return static_cast<uint8_t>(static_cast<uint8_t>(c) + 0x81); }

struct Var {
  std::string name;
  char type;
  std::string value;  // the 4 value bytes for '%' and '!', the text for '$'
  bool operator==(const Var&) const = default;
};
// Prints only the value's size, since values can be raw bytes or very long text.
std::ostream& operator<<(std::ostream& os, const Var& v) { return os << v.name << ' ' << v.type << ' ' << v.value.size(); }

// The default argument is evaluated at each call, so it follows the current g_pGlobalVars.
std::vector<Var> Vars(const NamedList* list = g_pGlobalVars) {
  std::vector<Var> out;
  for (const NamedNode* n = list->m_pHead; n; n = n->m_pNext) {
    // Reads four bytes for any type but '$', so the list must hold no node with a shorter value.
    out.push_back({n->m_szName, n->m_cType,
                   n->m_cType == '$' ? std::string(NodeStr(n)) : std::string(static_cast<const char*>(n->m_pValue), 4)});
  }
  return out;
}

void AddInt(const char* name, int32_t v) { NamedListAppend(name, g_pGlobalVars, '%', &v); }
void AddFloat(const char* name, float v) { NamedListAppend(name, g_pGlobalVars, '!', &v); }
void AddString(const char* name, const char* v) { NamedListAppend(name, g_pGlobalVars, '$', v); }

using GlobalDat = SaveTest;

TEST_F(GlobalDat, RecordsFollowTheNameLengthAndTheType) {
  AddInt("Mode01", 1);
  AddString("s", "ab");
  AddFloat("f", 0.5f);
  AddString("str", "");
  AddFloat("flt", -2.0f);
  AddString("string7", "halven");
  AddFloat("float07", 1.0f);
  ASSERT_EQ(SaveGlobalVars(), 1);
  // A name and its terminator are filled with zeros to a whole word, and a full extra word is
  // added when they already end on one: "Mode01" takes 7 bytes and fills 8, "str" takes 4 and also
  // fills 8. The type word and the value follow, low byte first, so 0.5f (0x3F000000) ends in
  // 0x3F. 'R', 'F', 0, 0 closes the file.
  const std::vector<uint8_t> expect = {
      S('M'), S('o'), S('d'), S('e'), S('0'), S('1'), S('\0'), 0,  '%', 0, 0, 0, 1, 0, 0, 0,
      S('s'), S('\0'), 0, 0,                                       '$', 0, 0, 0, 'a', 'b', 0, 0,
      S('f'), S('\0'), 0, 0,                                       '!', 0, 0, 0, 0, 0, 0, 0x3F,
      S('s'), S('t'), S('r'), S('\0'), 0, 0, 0, 0,                 '$', 0, 0, 0, 0, 0, 0, 0,
      S('f'), S('l'), S('t'), S('\0'), 0, 0, 0, 0,                 '!', 0, 0, 0, 0, 0, 0, 0xC0,
      S('s'), S('t'), S('r'), S('i'), S('n'), S('g'), S('7'), S('\0'), 0, 0, 0, 0,
      '$', 0, 0, 0, 'h', 'a', 'l', 'v', 'e', 'n', 0, 0,
      S('f'), S('l'), S('o'), S('a'), S('t'), S('0'), S('7'), S('\0'), 0, 0, 0, 0,
      '!', 0, 0, 0, 0, 0, 0x80, 0x3F,
      'R', 'F', 0, 0};
  EXPECT_EQ(Read("global.dat"), expect);
  // Holds GlobalDatBytes to the bytes spelled out above, because later tests use it to build their
  // files.
  EXPECT_EQ(Read("global.dat"),
            GlobalDatBytes({GlobalInt("Mode01", 1), GlobalString("s", "ab"), GlobalFloat("f", 0.5f),
                            GlobalString("str", ""), GlobalFloat("flt", -2.0f), GlobalString("string7", "halven"),
                            GlobalFloat("float07", 1.0f)},
                           kGlobalNameShift));

  const std::vector<Var> before = Vars();
  NamedListFree(g_pGlobalVars);
  ASSERT_EQ(LoadGlobalVars(), 1);
  EXPECT_EQ(Vars(), before);
  // Saving the loaded list must give the same bytes, so order and fill are kept as well as the
  // values.
  ASSERT_EQ(SaveGlobalVars(), 1);
  EXPECT_EQ(Read("global.dat"), expect);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalDat, AFirstStartWritesTheEndWordAndKeepsTheList) {
  AddInt("Mode01", 1);
  // With no file yet, the load succeeds and creates one holding just the end word; Mode01 stays in
  // memory and is not written.
  ASSERT_EQ(LoadGlobalVars(), 1);
  EXPECT_EQ(Read("global.dat"), (std::vector<uint8_t>{'R', 'F', 0, 0}));
  EXPECT_EQ(Vars().size(), 1u);
  NamedListFree(g_pGlobalVars);
  ASSERT_EQ(LoadGlobalVars(), 1);  // the end word alone: an empty list
  EXPECT_TRUE(Vars().empty());
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalDat, NamesOfEveryTwoByteCharacterComeBack) {
  // Every trail byte after lead bytes of both ranges ("こ" is 0x82 0xB1).
  for (int lead : {0x82, 0x88, 0xE0, 0xFC}) {
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      // 0x7F is not a trail byte in Shift-JIS, and it is the one value the shift turns into 0.
      if (trail == 0x7F) continue;
      const char name[] = {'v', static_cast<char>(lead), static_cast<char>(trail), 0};
      // The value is built from the two bytes, so each name has its own and a mix-up between names
      // would show.
      AddInt(name, lead * 256 + trail);
    }
  }
  AddString("こころ", "心");
  ASSERT_EQ(SaveGlobalVars(), 1);
  const std::vector<Var> before = Vars();
  NamedListFree(g_pGlobalVars);
  ASSERT_EQ(LoadGlobalVars(), 1);
  EXPECT_EQ(Vars(), before);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalDat, ANameTheShiftCannotCarryIsLeftOutAndTheRestComesBack) {
  AddInt("a", 1);
  AddInt("b\x7F", 2);  // malformed text: its 0x7F would become the terminator
  AddString("c", "x");
  // A name that cannot be stored does not fail the save, which still returns 1 and loses that
  // entry alone.
  ASSERT_EQ(SaveGlobalVars(), 1);
  NamedListFree(g_pGlobalVars);
  ASSERT_EQ(LoadGlobalVars(), 1);
  std::vector<std::string> names;
  for (const Var& v : Vars()) names.push_back(v.name);
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
}

TEST_F(GlobalDat, ListsOfAnySizeAreWritten) {
  const std::string big(100000, 'x');
  AddString("big", big.c_str());
  for (int i = 0; i < 3000; ++i) AddInt(("cg" + std::to_string(i)).c_str(), i);
  ASSERT_EQ(SaveGlobalVars(), 1);
  // Makes sure the list really is past 65536 bytes, so the round trip below covers the large case.
  EXPECT_GT(Read("global.dat").size(), 65536u);
  const std::vector<Var> before = Vars();
  NamedListFree(g_pGlobalVars);
  ASSERT_EQ(LoadGlobalVars(), 1);
  EXPECT_EQ(Vars(), before);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalDat, ATypeWithoutAValueAddsNothing) {
  // "q" and "w" have a type word and no value. The reader must go straight on to the next record,
  // or it would miss "a" between them.
  Write("global.dat", GlobalDatBytes({{"q", '*', {}}, GlobalInt("a", 2), {"w", 'x', {}}}, kGlobalNameShift));
  ASSERT_EQ(LoadGlobalVars(), 1);
  // The length 4 is needed because the string would otherwise stop at the first NUL.
  EXPECT_EQ(Vars(), (std::vector<Var>{{"a", '%', std::string("\x02\0\0\0", 4)}}));
}

// A damaged file: the reader's message, the list as it was, the file kept aside as
// global.dat.bad, and the next save writes a whole file again.
TEST_F(GlobalDat, ADamagedFileLeavesTheListAndIsSetAside) {
  const std::vector<uint8_t> good =
      GlobalDatBytes({GlobalInt("Mode01", 1), GlobalString("name", "Alice"), GlobalFloat("rate", 1.5f)}, kGlobalNameShift);
  struct Case {
    std::string what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  // Covers each shorter length from 0 up. The last cuts fall inside the end word, so a file whose
  // records are all whole is still damaged without it.
  for (size_t n = 0; n < good.size(); ++n) cases.push_back({"cut at " + std::to_string(n), {good.begin(), good.begin() + n}});
  std::vector<uint8_t> noTerminator(good.begin(), good.end() - 4);
  // Takes the place of the end word with five shifted letters and no 0x81, so the name runs to the
  // end of the file.
  noTerminator.insert(noTerminator.end(), {S('x'), S('y'), S('z'), S('w'), S('v')});
  cases.push_back({"a name without its terminator", noTerminator});
  std::vector<uint8_t> longName = GlobalDatBytes({GlobalInt(std::string(243, 'n'), 1)}, kGlobalNameShift);
  cases.push_back({"a name longer than a node holds", longName});
  // The false leaves off the end word, so a broken record can be added by hand.
  std::vector<uint8_t> openString = GlobalDatBytes({GlobalInt("a", 1)}, kGlobalNameShift, false);
  openString.insert(openString.end(), {S('t'), S('\0'), 0, 0, '$', 0, 0, 0, 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'});
  cases.push_back({"a string without its NUL", openString});
  std::vector<uint8_t> unfilled = GlobalDatBytes({GlobalInt("a", 1)}, kGlobalNameShift, false);
  // The NUL is there, but the text stops after 5 bytes where whole words would need 8.
  unfilled.insert(unfilled.end(), {S('t'), S('\0'), 0, 0, '$', 0, 0, 0, 'a', 'b', 'c', 'd', 0});
  cases.push_back({"a string whose zero fill is cut", unfilled});
  std::vector<uint8_t> zeroInName = GlobalDatBytes({GlobalInt("a", 1)}, kGlobalNameShift, false);
  // The 0 comes before the shifted terminator. The rest of the record and the end word are in
  // order, so the name alone must cause the refusal.
  zeroInName.insert(zeroInName.end(), {S('M'), 0, S('\0'), 0, '%', 0, 0, 0, 1, 0, 0, 0, 'R', 'F', 0, 0});
  cases.push_back({"a zero byte inside a name", zeroInName});
  // 0xFF is a shifted 0x7E, an ordinary name character, so the search for a terminator goes
  // through the whole megabyte.
  cases.push_back({"a megabyte without a terminator", std::vector<uint8_t>(1 << 20, 0xFF)});

  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClearLists();
    AddInt("kept", 5);
    // Removes the copy left by the previous case, so the check below sees this case's bytes.
    std::filesystem::remove(Save() / "global.dat.bad");
    Write("global.dat", c.bytes);
    EXPECT_EQ(LoadGlobalVars(), 0);
    EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
    EXPECT_EQ(Vars(), (std::vector<Var>{{"kept", '%', std::string("\x05\0\0\0", 4)}}));
    EXPECT_EQ(Read("global.dat.bad"), c.bytes);
    // The file is moved, not copied, which clears the way for the save that follows.
    EXPECT_FALSE(Exists("global.dat"));
    ASSERT_EQ(SaveGlobalVars(), 1);
    EXPECT_EQ(Read("global.dat"), GlobalDatBytes({GlobalInt("kept", 5)}, kGlobalNameShift));
  }
}

TEST_F(GlobalDat, AFileThatCannotBeReadIsSetAsideWhole) {
  const std::vector<uint8_t> good = GlobalDatBytes({GlobalInt("seen", 3)}, kGlobalNameShift);
  Write("global.dat", good);
  AddInt("kept", 5);
  // The file itself is good and only opening it fails. The load treats this like damage, so
  // keeping the bytes in global.dat.bad is what saves the player's data.
  plat::SetFault(plat::Fault::kFileOpen, true);
  EXPECT_EQ(LoadGlobalVars(), 0);
  plat::SetFault(plat::Fault::kFileOpen, false);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  EXPECT_EQ(Vars().size(), 1u);
  EXPECT_EQ(Read("global.dat.bad"), good);
}

TEST_F(GlobalDat, ABadFileThatCannotBeMovedIsNeverWrittenOver) {
  const std::vector<uint8_t> bad = {S('a'), S('b')};
  Write("global.dat", bad);
  std::filesystem::create_directories(Save() / "global.dat.bad" / "full");  // a folder the file cannot replace
  EXPECT_EQ(LoadGlobalVars(), 0);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  AddInt("Mode01", 1);
  // With the bad file still in place, the save refuses to write and returns 0. It shows no
  // message, unlike a write that fails.
  EXPECT_EQ(SaveGlobalVars(), 0);
  EXPECT_EQ(Read("global.dat"), bad);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(GlobalDat, AFailedWriteKeepsTheOldFile) {
  AddInt("a", 1);
  ASSERT_EQ(SaveGlobalVars(), 1);
  const std::vector<uint8_t> before = Read("global.dat");
  AddInt("b", 2);
  // Stays on to the end of the test: the load below finds no file, tries to write the end word and
  // must fail too.
  plat::SetFault(plat::Fault::kFileWrite, true);
  EXPECT_EQ(SaveGlobalVars(), 0);
  EXPECT_EQ(Boxes(), (std::vector<SaveBox>{{"確認", "グローバル変数のセーブに失敗しました。"}}));
  EXPECT_EQ(Read("global.dat"), before);
  // A first start that cannot make the file: the reader's message, the list kept.
  std::filesystem::remove(Save() / "global.dat");
  EXPECT_EQ(LoadGlobalVars(), 0);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  EXPECT_EQ(Vars().size(), 2u);
}

}  // namespace
}  // namespace zor_test
