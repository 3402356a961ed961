// What the save and load screen reads of the slot files: labels and file numbers, the row of a
// slot file (bounded by the file, titles and comments cut whole), the newest save by write time,
// the dialog's default comment and the cuts that never split a double-byte character.
#include "screens/save_slots.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "base/globals.h"
#include "platform/file.h"
#include "tests/support/save_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace zor_test;
namespace fs = std::filesystem;

// Points the game's base directory at a temporary folder, so that slot paths built by the code
// under test and the paths written here meet in the same save folder.
class SaveSlotsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir.path().c_str());
    fs::create_directories(dir / "save");
  }
  void TearDown() override { g_szBaseDir[0] = '\0'; }
  std::string Path(const std::string& name) { return dir / ("save/" + name); }
  void WriteSlot(const std::string& name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFileBytes(Path(name), bytes));
    // A file written directly is not known to the path cache, so it is dropped after each write.
    plat::InvalidatePathCache();
  }
  // Only the header, without the data a full save has after it. That is enough here, since the
  // rows and the search for the newest save read no further.
  static std::vector<uint8_t> Header(const std::string& memo, const std::string& comment) {
    GameSaveHeader h;
    h.memo = memo;
    h.comment = comment;
    h.file = "START";
    return GameSaveHeaderBytes(h);
  }
  // The file's write time set to a fixed point, seconds apart.
  void Age(const std::string& name, int seconds) {
    // A day ago plus the given seconds: a larger number means a later write, and the order does
    // not depend on how fast the files were written.
    const time_t t = std::time(nullptr) - 86400 + seconds;
    utimbuf times{t, t};
    ASSERT_EQ(utime(Path(name).c_str(), &times), 0);
  }
  TempDir dir;
};

// The file number is the index plus one, except that index 99 wraps to 0. The quick slot, index
// 100, keeps the plain rule and gets 101.
TEST_F(SaveSlotsTest, IndexesMapToFileNumbersAndLabels) {
  struct Row {
    int index;
    int file;
    const char* label;
    const char* name;
  } rows[] = {{0, 1, "No.01", "file01.dat"},  {4, 5, "No.05", "file05.dat"},    {98, 99, "No.99", "file99.dat"},
              {99, 0, "No.00", "file00.dat"}, {100, 101, "QSave:", "file101.dat"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.index);
    EXPECT_EQ(SlotFileNumber(r.index), r.file);
    EXPECT_EQ(SlotLabel(r.index), r.label);
    const std::string path = SlotFilePath(r.index, false);
    EXPECT_EQ(path.substr(path.size() - std::string(r.name).size()), r.name);
    // The thumbnail's name puts a "c" before the extension, so file05.dat goes with file05c.dat.
    EXPECT_NE(SlotFilePath(r.index, true).find(std::string(r.name).substr(0, std::string(r.name).size() - 4) + "c.dat"),
              std::string::npos);
  }
}

TEST_F(SaveSlotsTest, ARowShowsTheDateTitleAndCommentOfItsFile) {
  WriteSlot("file05.dat", Header("第一章", "森の館にて"));
  plat::LocalTime t = {};
  // The expected date is read back from the file, so the test holds whatever the clock or time
  // zone.
  ASSERT_TRUE(plat::GetFileModifiedTime(Path("file05.dat").c_str(), &t));
  SlotInfo info;
  ReadSlotInfo("No.05", Path("file05.dat").c_str(), &info);
  char want[64];
  std::snprintf(want, sizeof want, "No.05 %04d/%02d/%02d %02d:%02d", t.year, t.month, t.day, t.hour, t.minute);
  EXPECT_EQ(std::string(info.szLine), want);
  EXPECT_EQ(std::string(info.szTitle), "第一章");
  EXPECT_EQ(std::string(info.szComment), "森の館にて");
  EXPECT_EQ(info.bExists, 1);
  EXPECT_FALSE(SlotLineEmpty(info));

  // The same SlotInfo is used again on purpose: a missing file must clear the title, comment and
  // flag left from slot 5.
  ReadSlotInfo("No.06", Path("file06.dat").c_str(), &info);
  EXPECT_EQ(std::string(info.szLine), "No.06 ----/--/-- --:--");
  EXPECT_EQ(info.szTitle[0], '\0');
  EXPECT_EQ(info.szComment[0], '\0');
  EXPECT_EQ(info.bExists, 0);
  EXPECT_TRUE(SlotLineEmpty(info));
}

// The title fills bytes 16 to 79 of the header and the comment bytes 80 to 111. The cases write
// straight into those ranges, because a header built the normal way would not hold such contents.
TEST_F(SaveSlotsTest, OddFilesAreReadWithinTheirLengthAndCutWhole) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::string title, comment;
  };
  std::vector<Case> cases;
  // A title that fills its 64 bytes with no NUL stops at the field's end.
  std::vector<uint8_t> longTitle = Header("", "c");
  std::fill(longTitle.begin() + 16, longTitle.begin() + 80, 'T');
  cases.push_back({"title without its NUL", longTitle, std::string(64, 'T'), "c"});
  // A comment of 32 bytes keeps 31.
  std::vector<uint8_t> full = Header("t", "");
  std::fill(full.begin() + 80, full.begin() + 112, 'k');
  cases.push_back({"comment filling its field", full, "t", std::string(31, 'k')});
  // A double-byte character across the 31st and 32nd bytes goes whole.
  std::vector<uint8_t> split = Header("t", "");
  std::fill(split.begin() + 80, split.begin() + 110, 'k');
  split[110] = 0x82;  // the lead byte of "あ" at byte 30 (its trail at 31)
  split[111] = 0xA0;
  cases.push_back({"comment ending in half a character", split, "t", std::string(30, 'k')});
  // Files shorter than the header: what is there, no further.
  const std::vector<uint8_t> whole = Header("abcdef", "zz");
  // 19 bytes are 16 before the title and 3 of it, so "abcdef" shows as "abc". In the next case 83
  // bytes reach 3 into the comment, so "hello" shows as "hel".
  std::vector<uint8_t> shortFile(whole.begin(), whole.begin() + 19);
  cases.push_back({"file cut inside the title", shortFile, "abc", ""});
  const std::vector<uint8_t> whole2 = Header("ti", "hello");
  std::vector<uint8_t> cutComment(whole2.begin(), whole2.begin() + 83);
  cases.push_back({"file cut inside the comment", cutComment, "ti", "hel"});
  cases.push_back({"empty file", {}, "", ""});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteSlot("file07.dat", c.bytes);
    SlotInfo info;
    ReadSlotInfo("No.07", Path("file07.dat").c_str(), &info);
    EXPECT_EQ(std::string(info.szTitle), c.title);
    EXPECT_EQ(std::string(info.szComment), c.comment);
    EXPECT_EQ(info.bExists, 1);  // it opened: its date shows
    EXPECT_FALSE(SlotLineEmpty(info));
  }
}

// Results are indexes, not file numbers: file24 is index 23, file00 is 99 and file03 is 2. In the
// last step file03 and file00 share the same second, and the lower index 2 wins.
TEST_F(SaveSlotsTest, TheNewestSaveIsTheLatestWriteTheLowerIndexOnATie) {
  EXPECT_EQ(FindNewestSave(), kSlotNone);
  for (const char* name : {"file03.dat", "file24.dat", "file00.dat", "file101.dat"}) WriteSlot(name, Header("m", ""));
  Age("file03.dat", 10);
  Age("file24.dat", 30);
  Age("file00.dat", 20);
  Age("file101.dat", 99);  // the quick slot is not one of the hundred
  EXPECT_EQ(FindNewestSave(), 23);
  Age("file00.dat", 40);
  EXPECT_EQ(FindNewestSave(), 99);
  Age("file03.dat", 40);
  EXPECT_EQ(FindNewestSave(), 2);
}

TEST_F(SaveSlotsTest, ThumbnailsAreReadUpToTheCapacity) {
  WriteSlot("file05.dat", Header("m", ""));
  WriteSlot("file06.dat", Header("m", ""));
  std::vector<uint8_t> big(kThumbBytes + 100, 7);
  WriteSlot("file05c.dat", big);
  // The buffer is larger than the capacity passed in, so a read past the limit would show as a 7
  // in the byte behind it and not overrun the vector.
  std::vector<uint8_t> px(kThumbBytes + 200, 0);
  EXPECT_EQ(ReadThumbnail(4, px.data(), kThumbBytes), kThumbBytes);
  EXPECT_EQ(px[kThumbBytes - 1], 7);
  EXPECT_EQ(px[kThumbBytes], 0);
  // Slot 5 has a save but no thumbnail file yet, which reads as zero bytes. A file shorter than
  // the capacity then gives just its own length.
  EXPECT_EQ(ReadThumbnail(5, px.data(), kThumbBytes), 0u);
  WriteSlot("file06c.dat", {1, 2, 3});
  EXPECT_EQ(ReadThumbnail(5, px.data(), kThumbBytes), 3u);
}

TEST(SaveSlotText, TheDefaultCommentIsTheSlotsOwnUnlessItIsEmptyOrItsTitle) {
  struct Row {
    const char* title;
    const char* comment;
    const char* memo;
    const char* offered;
  } rows[] = {
      {"Chapter", "my note", "Now", "my note"},
      {"Chapter", "", "Now", "Now"},
      {"Chapter", "chapter", "Now", "Now"},  // the title again, letters without case
      {"", "", "", ""},
  };
  for (const Row& r : rows) {
    // Zeroed first, so that the fields not filled from the table have a known value.
    SlotInfo slot = {};
    std::snprintf(slot.szTitle, sizeof slot.szTitle, "%s", r.title);
    std::snprintf(slot.szComment, sizeof slot.szComment, "%s", r.comment);
    EXPECT_EQ(DefaultComment(slot, r.memo), r.offered) << r.comment;
  }
}

// Kana take two bytes, so the limit matters by parity. Alone they fill 32 bytes exactly, but a
// limit of 31 leaves 30. After a single "a" both limits give 31, since the 32nd byte would be half
// a character. Single-byte text is cut at the limit itself, and shorter text is untouched.
TEST(SaveSlotText, CutsNeverSplitADoubleByteCharacter) {
  const std::string kana = "あいうえおかきくけこさしすせそたちつてと";  // 40 bytes
  struct Row {
    std::string text;
    size_t max;
    std::string cut;
  } rows[] = {
      {kana, 32, kana.substr(0, 32)},
      {"a" + kana, 32, "a" + kana.substr(0, 30)},
      {"a" + kana, 31, "a" + kana.substr(0, 30)},
      {kana, 31, kana.substr(0, 30)},
      {std::string(40, 'x'), 31, std::string(31, 'x')},
      {"short", 31, "short"},
  };
  for (const Row& r : rows) EXPECT_EQ(CutText(r.text.c_str(), r.max), r.cut) << r.max;
}

}  // namespace
