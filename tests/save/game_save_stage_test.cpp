// The slot file's layout: each section's bytes as written, the whole record read back, and the
// damaged files the reader refuses before anything of the game is touched.
#include <gtest/gtest.h>

#include "save/game_save_stage.h"
#include "tests/save/game_save_stage_fixture.h"

namespace zor_test {
namespace {

// Compares GameSaveBytes with the fixture's hand-built sections and gives ParseGameSave whole,
// over-long and damaged files. Each section is first filled alone, so a mismatch points to one
// section, and then the full scene goes both ways. The refusals are gathered in a table of bytes,
// limits and expected error, which one loop parses at the end. They tell apart a wrong marker,
// broken content and content too large for the given limits.
TEST(GameSaveLayout, EachSectionIsWrittenWordForWord) {
  for (const SectionCase& c : kSectionCases) {
    GameSaveStage s;
    c.fill(&s);
    SectionBytes want = EmptySections();
    want.part[c.section] = c.bytes();
    EXPECT_EQ(GameSaveBytes(s), want.File()) << "section " << c.section;
  }
}

TEST(GameSaveLayout, TheWholeSceneReadsBackEqual) {
  const GameSaveStage full = FullStage();
  const std::vector<uint8_t> bytes = GameSaveBytes(full);
  EXPECT_EQ(bytes, FullSections().File());
  GameSaveStage back;
  ASSERT_EQ(ParseGameSave(bytes.data(), bytes.size(), RoomyLimits(), &back, nullptr), GameSaveError::kNone);
  EXPECT_EQ(back, full);
  // The last window's buttons end at the sprites, the first window's where the second begins.
  ASSERT_EQ(back.windows.size(), 2u);
  EXPECT_EQ(back.windows[0].buttons.size(), 3u);
  EXPECT_EQ(back.windows[1].buttons.size(), 1u);
}

TEST(GameSaveLayout, LongNamesAreCutToTheirFieldsAndUnknownFramesAreDropped) {
  GameSaveStage s;
  // 40 characters against 32-byte fields: 31 survive and the last byte is the NUL.
  const std::string longName(40, 'n');
  s.scriptFile = longName;
  s.sprites = {{longName, 1, 2, 0, 0, 0, 0, 0, 0}};
  // "zzz" is no known kind of frame. The frames on both sides of it must survive, so "wh" moves up
  // to index 1.
  s.frames = {{"top", "", "", "", 0}, {"zzz", "", "", "", 0}, {"wh", "", "", "", 2}};
  const std::vector<uint8_t> bytes = GameSaveBytes(s);
  GameSaveStage back;
  ASSERT_EQ(ParseGameSave(bytes.data(), bytes.size(), RoomyLimits(), &back, nullptr), GameSaveError::kNone);
  EXPECT_EQ(back.scriptFile, std::string(31, 'n'));
  EXPECT_EQ(back.sprites[0].name, std::string(31, 'n'));
  ASSERT_EQ(back.frames.size(), 2u);
  EXPECT_EQ(back.frames[1].name, "wh");
}

TEST(GameSaveLayout, DamagedFilesAreRefused) {
  const SectionBytes full = FullSections();
  const std::vector<uint8_t> good = full.File();
  struct Case {
    std::string name;
    std::vector<uint8_t> bytes;
    GameSaveLimits limits;
    GameSaveError want;
  };
  std::vector<Case> cases;
  auto with = [&](std::string name, std::vector<uint8_t> b, GameSaveError e, GameSaveLimits l = RoomyLimits()) {
    cases.push_back({std::move(name), std::move(b), l, e});
  };
  {
    std::vector<uint8_t> b = good;
    b[0] = 0;
    with("marker 0", b, GameSaveError::kNoMarker);
  }
  // Here there is no marker to read at all, which counts as damage; kNoMarker is for a file whose
  // marker is present but wrong.
  with("empty file", {}, GameSaveError::kDamaged);
  // A cut half-way into each section (never on a word boundary).
  for (int s = kHead; s < kSectionCount; ++s) {
    const size_t start = full.Start(s), len = (s == kHead ? full.part[kHead].size() : 4 + full.part[s].size());
    // Division binds before the |, so this is half the length made odd. ANM is only its 4-byte
    // tag: 4 / 2 | 1 is 3, a cut inside the tag.
    const size_t cut = start + (len / 2 | 1);
    with(std::string("cut in ") + (s == kHead ? "header" : kSectionTags[s]),
         std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), GameSaveError::kDamaged);
  }
  {
    // The log line runs to the end of the file without its NUL.
    std::vector<uint8_t> b(good.begin(), good.begin() + 248);
    // The text offset word fills bytes 244 to 247, so the log line starts at 248 and these letters
    // are all there is of it.
    b.insert(b.end(), 64, 'A');
    with("unterminated string", b, GameSaveError::kDamaged);
  }
  {
    // A tag word where a section's tag belongs replaced by another.
    std::vector<uint8_t> b = good;
    // DEF has no count and its entries run up to the SEL tag; with "XEL" there, that end is gone.
    b[full.Start(kSel)] = 'X';
    with("bad tag", b, GameSaveError::kDamaged);
  }
  {
    std::vector<uint8_t> b = good;
    const size_t count = full.Start(kSel) + 4;
    // The count was 3, so its upper bytes are 0 and the word becomes 16, one over the limit of 15.
    // The file still holds three choices, so the count itself has to be refused.
    b[count] = 16;
    with("16 choices", b, GameSaveError::kTooLarge);
  }
  // The full scene has 2 windows, 3 sprites, 3 buttons and 1 gauge, and each limit below is one
  // less. Starting again from RoomyLimits keeps a single limit tight per case.
  GameSaveLimits small = RoomyLimits();
  small.windows = 1;
  with("windows over the table", good, GameSaveError::kTooLarge, small);
  small = RoomyLimits();
  small.sprites = 2;
  with("sprites over the table", good, GameSaveError::kTooLarge, small);
  small = RoomyLimits();
  small.buttons = 2;
  with("buttons over the table", good, GameSaveError::kTooLarge, small);
  small = RoomyLimits();
  small.gauges = 0;
  with("gauges over the table", good, GameSaveError::kTooLarge, small);
  small = RoomyLimits();
  small.logLine = 4;
  with("log line over its buffer", good, GameSaveError::kTooLarge, small);
  // One value below zero, one equal to the textBuffer limit, and one just under it, which is
  // refused as well.
  for (int32_t offset : {-1, 65536, 65535}) {
    std::vector<uint8_t> b = good;
    for (int i = 0; i < 4; ++i) b[244 + i] = static_cast<uint8_t>(static_cast<uint32_t>(offset) >> (8 * i));
    with("text offset " + std::to_string(offset), b, GameSaveError::kDamaged);
  }
  for (const Case& c : cases) {
    GameSaveStage stage;
    EXPECT_EQ(ParseGameSave(c.bytes.data(), c.bytes.size(), c.limits, &stage, nullptr), c.want) << c.name;
  }
}

}  // namespace
}  // namespace zor_test
