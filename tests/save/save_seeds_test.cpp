// The seed corpora of the three saved-data readers, made by the save writers. This test checks
// that the committed files are what the writers make; with ZOR_WRITE_SEEDS=1 it writes them.
#include <gtest/gtest.h>

#include "save/global_dat.h"
#include "tests/support/save_writer.h"
#include "tests/support/seed_files.h"

namespace zor_test {
namespace {

SeedSet SystemDatSeeds() {
  SeedSet s;
  s["defaults.dat"] = SystemDatBytes(SystemDatValues());
  SystemDatValues v;
  v.face = "ABC";
  v.head[SystemDatValues::kScreenMode] = 2;
  v.tail[SystemDatValues::kFontHeight] = 0;  // out of range
  s["short_face.dat"] = SystemDatBytes(v);
  v.face = std::string(31, 'F');
  s["long_face.dat"] = SystemDatBytes(v);
  std::vector<uint8_t> cut = SystemDatBytes(SystemDatValues());
  cut.resize(300);
  s["cut.dat"] = cut;
  std::vector<uint8_t> open = SystemDatBytes(SystemDatValues());
  // Overwrites the 36 bytes at offsets 44 to 79, leaving no zero among them to end the face name.
  std::fill(open.begin() + 44, open.begin() + 80, 'A');
  s["face_without_nul.dat"] = open;
  return s;
}

SeedSet GlobalDatSeeds() {
  SeedSet s;
  s["end_only.dat"] = GlobalDatBytes({}, kGlobalNameShift);
  s["records.dat"] = GlobalDatBytes({GlobalInt("Mode01", 1), GlobalString("s", "ab"), GlobalFloat("abc", 0.5f),
                                     GlobalString("string7", ""), {"q", '*', {}}},
                                    kGlobalNameShift);
  s["two_byte_names.dat"] = GlobalDatBytes({GlobalInt("こころ", 3), GlobalString("名前", "アリス")}, kGlobalNameShift);
  s["no_end_word.dat"] = GlobalDatBytes({GlobalInt("a", 1)}, kGlobalNameShift, false);
  // Built without the end word, so the bytes added next stand where another record would begin.
  // The text 'xyzw' then runs to the end of the file with no NUL.
  std::vector<uint8_t> open = GlobalDatBytes({GlobalInt("a", 1)}, kGlobalNameShift, false);
  open.insert(open.end(), {0xF4, 0x81, 0, 0, '$', 0, 0, 0, 'x', 'y', 'z', 'w'});
  s["open_string.dat"] = open;
  std::vector<uint8_t> zero = GlobalDatBytes({}, kGlobalNameShift, false);
  // The end word 'R', 'F', 0, 0 is added by hand, so the file is still closed after the odd
  // record.
  zero.insert(zero.end(), {0xCE, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 'R', 'F', 0, 0});
  s["zero_in_name.dat"] = zero;
  return s;
}

SeedSet ReadalDatSeeds() {
  SeedSet s;
  s["empty.dat"] = {};
  s["first_run.dat"] = ReadalDatBytes({{"START,START,", 2}});
  s["marks.dat"] = ReadalDatBytes({{"START,START,", 12}, {"START,START,^if30", 31}, {"第一章,冒頭,", 400}});
  std::vector<uint8_t> cut = ReadalDatBytes({{"A,B,", 5}});
  // The whole file is 8 + 4 + 4 + 4 = 20 bytes; the 14 kept stop halfway through the four-byte
  // line number.
  cut.resize(cut.size() - 6);
  s["cut.dat"] = cut;
  return s;
}

// An empty result means a corpus matches. With EXPECT, a mismatch in one corpus does not keep the
// others from being checked or written.
TEST(SaveSeeds, TheCommittedCorporaAreWhatTheWritersMake) {
  const std::string root = std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/";
  EXPECT_EQ(CheckOrWriteSeeds(root + "systemdat", SystemDatSeeds()), std::vector<std::string>{});
  EXPECT_EQ(CheckOrWriteSeeds(root + "globaldat", GlobalDatSeeds()), std::vector<std::string>{});
  EXPECT_EQ(CheckOrWriteSeeds(root + "readaldat", ReadalDatSeeds()), std::vector<std::string>{});
}

}  // namespace
}  // namespace zor_test
