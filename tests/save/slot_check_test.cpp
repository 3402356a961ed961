// The slot list's check of a slot file: a save stays whatever the running tables hold; a file
// that is not one is moved aside as "<name>.bad" with its thumbnail, byte for byte, and nothing
// else in the folder changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "base/globals.h"
#include "platform/file.h"
#include "save/game_save.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/save_writer.h"
#include "tests/support/screen_picture_writer.h"
#include "tests/support/temp_dir.h"

namespace zor_test {
namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadBytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

class SlotCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir_.path().c_str());
    fs::create_directories(Save());
  }
  // Clears the global base folder, so it does not go on naming this test's directory.
  void TearDown() override { g_szBaseDir[0] = '\0'; }
  fs::path Save() const { return fs::path(dir_.path()) / "save"; }
  // The file is written behind the platform layer's back, so its path cache is dropped before the
  // next check looks for it. A failed ASSERT here returns from Put alone; the calling test carries
  // on.
  void Put(const char* name, const std::vector<uint8_t>& bytes) {
    ASSERT_TRUE(WriteFileBytes((Save() / name).string(), bytes));
    plat::InvalidatePathCache();
  }
  // Snapshots names and contents together, so comparing two maps shows a file that was moved,
  // altered, added or lost.
  std::map<std::string, std::vector<uint8_t>> Folder() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::directory_iterator(Save())) files[e.path().filename().string()] = ReadBytes(e.path());
    return files;
  }
  TempDir dir_;
};

TEST_F(SlotCheck, AFileThatIsNotASaveGoesAsideWithItsThumbnail) {
  const std::vector<uint8_t> good = FullSections().File();
  std::vector<uint8_t> noMarker = good;
  noMarker[0] = 0;
  // The "| 1" makes the length odd: 1000 bytes give 500 | 1 = 501. The cut therefore cannot fall
  // on a two- or four-byte boundary.
  std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(good.size() / 2 | 1));
  GameSaveHeader garbledHeader;
  garbledHeader.memo = "第一章";
  garbledHeader.comment = "\x81\x7f\x81";
  std::vector<uint8_t> headerOnly = GameSaveHeaderBytes(garbledHeader);
  std::vector<uint8_t> noise(4000);
  // A fixed pattern (7, 138, 13 and so on, modulo 256) that is the same on every run.
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<uint8_t>(i * 131 + 7);
  // The first word becomes a little-endian 1, so this case does not begin with a zero byte as the
  // one without a marker does.
  noise[0] = 1, noise[1] = noise[2] = noise[3] = 0;
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } damaged[] = {
      {"empty file", {}}, {"no marker", noMarker}, {"cut in half", cut}, {"header alone", headerOnly}, {"noise", noise}};
  const std::vector<uint8_t> thumb(560 * 315 * 4, 0x5A);
  for (const auto& d : damaged) {
    SCOPED_TRACE(d.what);
    // Each pass starts from an empty folder; a .bad file from the pass before would upset the
    // comparison of the whole folder.
    fs::remove_all(Save());
    fs::create_directories(Save());
    Put("file05.dat", d.bytes);
    Put("file05c.dat", thumb);
    Put("file06.dat", good);
    Put("file06c.dat", thumb);
    Put("global.dat", {'R', 'F', 0, 0});
    auto before = Folder();
    // Slots count from 0 and file names from 1, so slot 4 is file05.dat and slot 5 is its sound
    // neighbour file06.dat.
    EXPECT_EQ(CheckSlotFile(4), SlotFileCheck::kSetAside);
    EXPECT_EQ(CheckSlotFile(5), SlotFileCheck::kSound);
    auto want = before;
    // Copy first, erase after: indexing an erased name would insert it again with no bytes.
    want["file05.dat.bad"] = want["file05.dat"];
    want["file05c.dat.bad"] = want["file05c.dat"];
    want.erase("file05.dat");
    want.erase("file05c.dat");
    EXPECT_EQ(Folder(), want);
    // The damaged file has already moved, so a second check finds the slot empty.
    EXPECT_EQ(CheckSlotFile(4), SlotFileCheck::kMissing);
  }
}

TEST_F(SlotCheck, SavesStayWhateverTheTablesHoldAndOlderFilesAreSaves) {
  // More windows, sprites, buttons and gauges than any table the running game has made.
  Put("file01.dat", FullSections().File());
  SectionBytes uncounted = FullSections();
  // Only the window part differs from file01.dat, and this form must be accepted too.
  uncounted.part[kWnd] = WndBytes(false);
  Put("file02.dat", uncounted.File());
  Put("file101.dat", EmptySections().File());
  for (int slot : {0, 1, kQuickSaveSlot}) EXPECT_EQ(CheckSlotFile(slot), SlotFileCheck::kSound) << slot;
  EXPECT_EQ(CheckSlotFile(2), SlotFileCheck::kMissing);
  // Still the three files put there: none was set aside, and checking the missing slot created
  // nothing.
  EXPECT_EQ(Folder().size(), 3u);
}

}  // namespace
}  // namespace zor_test
