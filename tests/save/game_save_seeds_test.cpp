// The seed corpus of the game-save reader, made by the tests' writer: the full scene, each
// section alone, and a file cut inside its windows.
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
  return s;
}

TEST(GameSaveSeeds, TheCommittedCorpusIsWhatTheWriterMakes) {
  EXPECT_TRUE(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/gamesave", GameSaveSeeds()).empty());
}

}  // namespace
}  // namespace zor_test
