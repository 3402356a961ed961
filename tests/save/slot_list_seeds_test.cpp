// The seed corpus of the slot-list target, made by the tests' writers: a flags byte (1 a slot
// file, 2 a thumbnail, 4 the pair in the quick slot too, 8 the newest save searched), the slot
// file's 32-bit length, its bytes and the thumbnail's. Saves whose fingerprint names their thumbnail or another one, older
// files without one, a file that is not a save, and either file alone.
#include <gtest/gtest.h>

#include "save/game_save_stage.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/seed_files.h"

namespace zor_test {
namespace {

std::vector<uint8_t> Seed(uint8_t flags, const std::vector<uint8_t>& slot, const std::vector<uint8_t>& thumb) {
  std::vector<uint8_t> out{flags};
  AppendWord(&out, static_cast<uint32_t>(slot.size()));
  out.insert(out.end(), slot.begin(), slot.end());
  out.insert(out.end(), thumb.begin(), thumb.end());
  return out;
}

std::vector<uint8_t> Claiming(GameSaveStage s, const std::vector<uint8_t>& thumb) {
  s.thumbnailKnown = true;
  s.thumbnailPrint = ThumbnailPrint(thumb.data(), thumb.size());
  return GameSaveBytes(s);
}

SeedSet SlotListSeeds() {
  std::vector<uint8_t> thumb(64), other(64);
  for (size_t i = 0; i < thumb.size(); ++i) thumb[i] = static_cast<uint8_t>(i * 7), other[i] = static_cast<uint8_t>(i * 5);
  SeedSet s;
  s["own_thumbnail.bin"] = Seed(15, Claiming(FullStage(), thumb), thumb);
  s["another_thumbnail.bin"] = Seed(3, Claiming(FullStage(), other), thumb);
  s["empty_save_own_thumbnail.bin"] = Seed(3, Claiming(GameSaveStage{}, thumb), thumb);
  s["no_thumbnail_claimed.bin"] = Seed(3, Claiming(GameSaveStage{}, {}), thumb);
  s["older_file.bin"] = Seed(7, FullSections().File(), thumb);
  SectionBytes uncounted = FullSections();
  uncounted.part[kWnd] = WndBytes(false);
  s["uncounted_buttons.bin"] = Seed(3, uncounted.File(), thumb);
  s["header_alone.bin"] = Seed(15, HeadBytes(), thumb);
  std::vector<uint8_t> noMarker = FullSections().File();
  noMarker[0] = 0;
  s["no_marker.bin"] = Seed(3, noMarker, thumb);
  s["thumbnail_alone.bin"] = Seed(2, {}, thumb);
  s["slot_alone.bin"] = Seed(1, Claiming(FullStage(), thumb), {});
  return s;
}

TEST(SlotListSeeds, TheCommittedCorpusIsWhatTheWritersMake) {
  EXPECT_TRUE(CheckOrWriteSeeds(std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/slotlist", SlotListSeeds()).empty());
}

}  // namespace
}  // namespace zor_test
