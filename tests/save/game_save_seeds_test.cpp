// The seed corpus of the game-save reader, made by the tests' writer: the full scene, each
// section alone, a file cut inside its windows, one of the older uncounted button layout and
// all-zero windows after a window with empty buttons, and a save naming its thumbnail.
#include <gtest/gtest.h>

#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/seed_files.h"

namespace zor_test {
namespace {

SeedSet GameSaveSeeds() {
  SeedSet s;
  s["empty.dat"] = EmptySections().File();
  s["full.dat"] = FullSections().File();
  for (const SectionCase& c : kSectionCases) {
    SectionBytes b = EmptySections();
    b.part[c.section] = c.bytes();
    s[std::string("only_") + (c.section == kHead ? "head" : kSectionTags[c.section]) + ".dat"] = b.File();
  }
  const SectionBytes full = FullSections();
  std::vector<uint8_t> cut = full.File();
  cut.resize(full.Start(kWnd) + 90);
  s["cut_in_windows.dat"] = cut;
  SectionBytes uncounted = FullSections();
  uncounted.part[kWnd] = WndBytes(false);
  s["uncounted_buttons.dat"] = uncounted.File();
  GameSaveStage zero;
  zero.windows.resize(3);
  zero.windows[0].hasButtons = true;
  zero.windows[0].buttons.resize(2);
  s["zero_window_after_buttons.dat"] = GameSaveBytes(zero);
  GameSaveStage claimed = FullStage();
  claimed.thumbnailKnown = true;
  claimed.thumbnailPrint = 0x0123456789ABCDEFull;
  s["thumbnail_claimed.dat"] = GameSaveBytes(claimed);
  return s;
}

TEST(GameSaveSeeds, TheCommittedCorpusIsWhatTheWriterMakes) {
  EXPECT_TRUE(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/gamesave", GameSaveSeeds()).empty());
}

}  // namespace
}  // namespace zor_test
