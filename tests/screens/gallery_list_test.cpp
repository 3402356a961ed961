// The galleries' list readers: counts cut to what the file holds, names cut and terminated,
// names that would leave the picture folder, and the seed corpora of their fuzz targets.
#include <gtest/gtest.h>

#include <cstring>

#include "screens/gallery_list.h"
#include "tests/support/gallery_list_writer.h"
#include "tests/support/seed_files.h"

namespace zor_test {
namespace {

// Each string is built from szName as a C string, so this relies on the parser having terminated
// the name, even one of 32 bytes.
std::vector<std::string> Names(const GalleryList& l) {
  std::vector<std::string> v;
  for (const auto& r : l.records) v.push_back(r.szName);
  return v;
}

TEST(GalleryListTest, PictureListsKeepWhatTheFileHolds) {
  // Overwrites the last eight bytes, the record count and then the group count, low byte first:
  // 1000000 becomes 40 42 0F 00. The input needs at least eight bytes.
  auto withCounts = [](std::vector<uint8_t> b, uint32_t n, uint32_t g) {
    for (int i = 0; i < 4; ++i) {
      b[b.size() - 8 + i] = static_cast<uint8_t>(n >> (8 * i));
      b[b.size() - 4 + i] = static_cast<uint8_t>(g >> (8 * i));
    }
    return b;
  };
  // Groups are runs of equal ids: 1, 1, 2 makes two runs, starting at records 0 and 2.
  const std::vector<CGListEntry> three = {{"a1", 1}, {"a2", 1}, {"b1", 2}};
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    std::vector<std::string> names;
    // The smaller of the stored count and the runs found: over two runs a stored 1 stays 1, a
    // stored 9 becomes 2.
    uint32_t groups;
    // The start of each run found, so it can be longer than the group count: a stored 1 still
    // gives 0 and 2.
    std::vector<uint32_t> firsts;
    // Set when a count claims more than the file holds. Too few groups or a name cut at 32 bytes
    // is no damage.
    bool damaged;
  } cases[] = {
      {"whole", WriteCGList(three), {"a1", "a2", "b1"}, 2, {0, 2}, false},
      {"fewer groups than runs", WriteCGList(three, 1), {"a1", "a2", "b1"}, 1, {0, 2}, false},
      {"more groups than runs", WriteCGList(three, 9), {"a1", "a2", "b1"}, 2, {0, 2}, true},
      {"more records than held", withCounts(WriteCGList(three), 1000000, 2), {"a1", "a2", "b1"}, 2, {0, 2}, true},
      {"huge counts", withCounts(WriteCGList(three), 0xFFFFFFFF, 0xFFFFFFFF), {"a1", "a2", "b1"}, 2, {0, 2}, true},
      {"no records", WriteCGList({}), {}, 0, {}, false},
      {"a group id returning later is a new run", WriteCGList({{"a", 1}, {"b", 2}, {"c", 1}}), {"a", "b", "c"}, 3,
       {0, 1, 2}, false},
      {"a name of 32 bytes without its end", WriteCGList({{std::string(40, 'n'), 1}}), {std::string(32, 'n')}, 1, {0},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GalleryList l;
    ASSERT_TRUE(ParseCGList(c.bytes.data(), c.bytes.size(), &l));
    EXPECT_EQ(Names(l), c.names);
    EXPECT_EQ(l.nGroups, c.groups);
    EXPECT_EQ(l.groupFirst, c.firsts);
    EXPECT_EQ(l.bDamaged, c.damaged);
  }
  GalleryList l;
  const uint8_t shortFile[7] = {};
  EXPECT_FALSE(ParseCGList(shortFile, sizeof shortFile, &l));
  EXPECT_FALSE(ParseCGList(nullptr, 0, &l));
}

TEST(GalleryListTest, SceneListsTakeTheCountsLowByteAndTheirValues) {
  std::vector<HmListEntry> many;
  // Values run one behind the index, from -1 to 48, so a record read from the wrong place shows:
  // of 44 records the last holds 42.
  for (int i = 0; i < 50; ++i) many.push_back({"h" + std::to_string(i), i - 1});
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    // The count's low byte, cut to the 50 entries held: 300 is 256 + 44 and gives 44, 256 gives 0,
    // 255 is cut to 50.
    size_t count;
    bool damaged;
  } cases[] = {
      {"whole", WriteHmList(many), 50, false},
      {"a count word of 300 is 44", WriteHmList(many, 300), 44, false},
      {"a count past the entries held", WriteHmList(many, 255), 50, true},
      {"zero", WriteHmList(many, 256), 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GalleryList l;
    ASSERT_TRUE(ParseHmList(c.bytes.data(), c.bytes.size(), &l));
    ASSERT_EQ(l.records.size(), c.count);
    EXPECT_EQ(l.bDamaged, c.damaged);
    if (c.count) {
      EXPECT_STREQ(l.records[0].szName, "h0");
      EXPECT_EQ(l.records[0].nValue, -1);
      EXPECT_EQ(l.records[c.count - 1].nValue, static_cast<int32_t>(c.count) - 2);
      EXPECT_EQ(l.records[0].nFlag, 0u);
    }
  }
  GalleryList l;
  const uint8_t shortFile[3] = {};
  EXPECT_FALSE(ParseHmList(shortFile, sizeof shortFile, &l));
}

TEST(GalleryListTest, NamesThatWouldLeaveThePictureFolderAreRefused) {
  struct Case {
    const char* name;
    // Dots within a name and the empty name pass. In the last case the first 0x5C byte completes a
    // character and the second is a separator.
    bool plain;
  } cases[] = {
      {"cg01_a", true},     {"../save/x", false}, {"..", false},  {"a\\b", false},
      {"a/b", false},       {"c:pic", false},     {"", true},     {"a.b", true},
      // A Shift-JIS character whose second byte is '\' is part of the name.
      {"\x95\x5C", true},   {"\x95\x5C\\x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsPlainPictureName(c.name), c.plain) << c.name;
  std::vector<uint8_t> b = WriteCGList({{"ok", 1}, {"../up", 2}});
  GalleryList l;
  // A refused name does not fail the parse: its record keeps its place, marked unusable, and the
  // list counts as damaged.
  ASSERT_TRUE(ParseCGList(b.data(), b.size(), &l));
  EXPECT_TRUE(l.records[0].bUsable);
  EXPECT_FALSE(l.records[1].bUsable);
  EXPECT_TRUE(l.bDamaged);
}

SeedSet CGListSeeds() {
  SeedSet s;
  s["groups.dat"] = WriteCGList({{"cg01_a", 1}, {"cg01_b", 1}, {"cg02_a", 101}, {"cg03_a", 150}});
  s["empty.dat"] = WriteCGList({});
  s["too_many_groups.dat"] = WriteCGList({{"a", 1}, {"b", 2}}, 7);
  s["long_name.dat"] = WriteCGList({{std::string(40, 'x'), 3}});
  s["escaping_name.dat"] = WriteCGList({{"..\\system", 3}});
  std::vector<uint8_t> cut = WriteCGList({{"a", 1}, {"b", 2}, {"c", 3}});
  // Takes 40 bytes out of the middle, so what follows no longer lies where the writer put it. The
  // file must be at least 100 bytes long.
  cut.erase(cut.begin() + 60, cut.begin() + 100);
  s["cut.dat"] = cut;
  return s;
}

SeedSet HmListSeeds() {
  SeedSet s;
  s["entries.dat"] = WriteHmList({{"hm01", 1}, {"hm02", 0}, {"hm03", -5}});
  s["count_300.dat"] = WriteHmList(std::vector<HmListEntry>(50, {"h", 2}), 300);
  s["count_past_end.dat"] = WriteHmList({{"hm01", 1}}, 9);
  s["long_name.dat"] = WriteHmList({{std::string(33, 'y'), 4}});
  return s;
}

TEST(GalleryListTest, TheSeedCorporaAreWhatTheWritersMake) {
  // An empty result is the pass. The path is joined at compile time, so ZOR_SOURCE_DIR has to be a
  // string literal.
  EXPECT_TRUE(CheckOrWriteSeeds(ZOR_SOURCE_DIR "/fuzz/corpus/cglist", CGListSeeds()).empty());
  EXPECT_TRUE(CheckOrWriteSeeds(ZOR_SOURCE_DIR "/fuzz/corpus/hmlist", HmListSeeds()).empty());
}

}  // namespace
}  // namespace zor_test
