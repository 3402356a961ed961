// GrpLoad and ReadGrpFileCmp: loose files under the game folder before archive members, packed
// candidates, messages, block reuse, transition masks and the colour filter hook.
#include "gfx/GrpLoad.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "base/globals.h"
#include "gfx/CArc.h"
#include "gfx/GrpFile.h"
#include "gfx/color_filter.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"
#include "tests/gfx/picture_expect.h"
#include "tests/support/arc_writer.h"
#include "tests/support/huff_packer.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace zor_test;

// The stream is closed when it goes out of scope, so the bytes are on disk before the caller's
// next load looks for them. Writing to a path a second time replaces the old contents.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Copies the elements' memory as it lies, so T must be a plain type without padding; a vector of
// Rgba gives four bytes per pixel in field order, which is how the pixel block is compared.
template <typename T>
std::vector<uint8_t> AsBytes(const std::vector<T>& v) {
  const auto* p = reinterpret_cast<const uint8_t*>(v.data());
  return std::vector<uint8_t>(p, p + v.size() * sizeof(T));
}

// Each test gets its own temporary game folder with an empty GRP inside. No archive is set until
// Archive runs, so a test that only calls Loose loads with a null g_pGrpArc.
class GrpLoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::strcpy(g_szBaseDir, dir_.path().c_str());
    std::filesystem::create_directory(dir_ / "GRP");
  }
  void TearDown() override {
    // The globals outlive the fixture. g_pGrpArc points at the arc_ member, so it must be cleared
    // before that member is destroyed, and the filter number returns to 0 so that the next test
    // loads unfiltered.
    GrpImageRelease(&img_);
    g_pGrpArc = nullptr;
    g_szBaseDir[0] = 0;
    g_nColorFilter = 0;
  }
  void Loose(const std::string& name, const std::vector<uint8_t>& bytes) { WriteFile(dir_ / ("GRP/" + name), bytes); }
  // Writes to the same GRP.QVA and opens the same arc_ whenever it is called, so a test that loops
  // over sources closes arc_ between rounds. A failed assertion leaves only this helper, with
  // g_pGrpArc unchanged.
  void Archive(const std::vector<ArcMember>& members) {
    ASSERT_TRUE(WriteArchiveFile(dir_ / "GRP.QVA", members));
    ASSERT_EQ(arc_.Open((dir_ / "GRP.QVA").c_str(), 0), 1);
    g_pGrpArc = &arc_;
  }
  void Load(const char* name, int mode = 0, int filter = 0, int trueColour = 0) {
    GrpLoad(&img_, name, mode, g_pGrpArc, filter, trueColour);
  }
  // Copies the first n bytes of the record's pixel block; n must not exceed what the loaded
  // picture holds.
  std::vector<uint8_t> Block(size_t n) const { return std::vector<uint8_t>(img_.m_pPixels, img_.m_pPixels + n); }

  TempDir dir_;
  CArc arc_;
  GrpImage img_;
};

// Small fixtures of every kind with the bytes the record's pixel block must start with.
struct Fixture {
  const char* what;
  std::vector<uint8_t> file;
  int kind;
  std::vector<uint8_t> want;
  bool bmp = false;  // found as the .bmp candidate
};

std::vector<Fixture> EveryKind() {
  std::vector<Fixture> f;
  auto idx = PatternIndices(8, 4, 1);
  auto px = PatternPixels(8, 4, 2);
  std::vector<uint8_t> alpha(32);
  // Alpha runs 0, 77, 255, 255 across each group of four pixels, giving clear, partial and full
  // coverage.
  for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = i % 4 == 0 ? 0 : i % 4 == 1 ? 77 : 255;
  std::vector<uint8_t> wantIdx = idx;
  // An indexed picture with alpha is expected to hold index 0 wherever alpha is 0. Pixel 4 (alpha
  // 0) becomes 0, while pixel 5 (alpha 77) keeps its index.
  for (size_t i = 0; i < idx.size(); ++i) if (!alpha[i]) wantIdx[i] = 0;
  f.push_back({"8-bit", WriteBmp8(8, 4, idx, TestPalette()), 8, idx, true});
  f.push_back({"24-bit", WriteBmp24(8, 4, px), 24, AsBytes(Opaque(px)), true});
  f.push_back({"-8", WriteAbmIndexed(8, 4, idx, alpha, TestPalette()), -8, wantIdx});
  f.push_back({"32", WriteAbm32(8, 4, px), 32, AsBytes(px)});
  for (int kind : {1, 3}) {
    AnimSpec spec{.kind = kind, .width = 8, .height = 4,
                  .frames = {PatternPixels(8, 4, 3), PatternPixels(8, 4, 4)}, .steps = {{0, {0, 1}}}};
    // In kind 1 the first frame is expected opaque whatever alpha its source has, while in kind 3
    // it keeps its alpha. The second frame follows directly and is unchanged in both, so 8 by 4
    // pixels give 128 + 128 bytes.
    Pixels all = kind == 1 ? Opaque(spec.frames[0]) : spec.frames[0];
    all.insert(all.end(), spec.frames[1].begin(), spec.frames[1].end());
    f.push_back({kind == 1 ? "1" : "3", WriteAbmAnim(spec), kind, AsBytes(all)});
  }
  return f;
}

TEST_F(GrpLoadTest, EveryKindFromALooseFileAnArchiveMemberAndPacked) {
  int n = 0;
  for (const Fixture& fx : EveryKind()) {
    const std::string ext = fx.bmp ? ".bmp" : ".abm";
    for (const char* source : {"loose", "archive", "packed archive", "packed loose"}) {
      // Loose files stay in the folder for the whole test and win over archive members, so each of
      // the 6 x 4 combinations needs a fresh name, pic0 to pic23.
      const std::string name = "pic" + std::to_string(n++);
      const std::string s = source;
      if (s == "loose") Loose(name + ext, fx.file);
      if (s == "packed loose") Loose(name + ".cmp", HuffPack(fx.file));
      if (s == "archive") Archive({{name + ext, fx.file}});
      if (s == "packed archive") Archive({{name + ".cmp", HuffPack(fx.file)}});
      Load(name.c_str());
      EXPECT_TRUE(plat::headless::TakeBoxes().empty()) << fx.what << " " << source;
      EXPECT_EQ(img_.m_nKind, fx.kind) << fx.what << " " << source;
      EXPECT_EQ(Block(fx.want.size()), fx.want) << fx.what << " " << source;
      EXPECT_STREQ(img_.m_szName, name.c_str());
      // The archive has to be closed before the next round rewrites it, and the pointer cleared so
      // that the loose rounds run without one.
      arc_.Close();
      g_pGrpArc = nullptr;
    }
  }
}

TEST_F(GrpLoadTest, CellAnimationThroughTheLoader) {
  CellAnimSpec spec;
  // The second cell is 2 by 1 at (1, 0), so it covers pixels 1 and 2 of the base's top row. Pixel
  // 3 lies just outside it and must survive.
  spec.cells = {{0, 0, 4, 2, 'a', Opaque(PatternPixels(4, 2, 1))}, {1, 0, 2, 1, 'b', Pixels(2, Rgba{9, 9, 9, 255})}};
  spec.steps = {{0, {0}}, {2, {1}}};
  const std::vector<uint8_t> file = WriteAbmCells(spec);
  int n = 0;
  for (const char* source : {"loose", "archive", "packed archive", "packed loose"}) {
    SCOPED_TRACE(source);
    const std::string name = "face" + std::to_string(n++), s = source;
    if (s == "loose") Loose(name + ".abm", file);
    if (s == "packed loose") Loose(name + ".cmp", HuffPack(file));
    if (s == "archive") Archive({{name + ".abm", file}});
    if (s == "packed archive") Archive({{name + ".cmp", HuffPack(file)}});
    Load(name.c_str());
    EXPECT_TRUE(plat::headless::TakeBoxes().empty());
    // The block and group tables are read below, so a wrong kind has to stop the test here.
    ASSERT_EQ(img_.m_nKind, 2);
    Pixels base = ReadPixels(img_.m_ppBlocks[0], 4, 2);
    EXPECT_EQ(base[1], Rgba{});  // cleared under group 1
    EXPECT_EQ(base[3], spec.cells[0].pixels[3]);
    EXPECT_EQ(ReadPixels(img_.m_ppBlocks[1], 2, 1), spec.cells[1].pixels);
    EXPECT_EQ(img_.m_ppGroups[1]->bRepeat, 0u);
    arc_.Close();
    g_pGrpArc = nullptr;
  }
}

TEST_F(GrpLoadTest, LooseBitmapBeatsArchiveAbmAndAbmBeatsBitmap) {
  // The two pictures differ in kind as well as colour, so the result shows which was taken. The
  // loose folder is searched through all its candidates first: its .bmp wins although the archive
  // has the otherwise preferred .abm.
  auto loose = WriteBmp24(2, 2, Pixels(4, Rgba{1, 2, 3, 255}));
  Loose("p.bmp", loose);
  Archive({{"p.abm", WriteAbm32(2, 2, Pixels(4, Rgba{4, 5, 6, 255}))}});
  Load("p");
  EXPECT_EQ(img_.m_nKind, 24);
  EXPECT_EQ(img_.m_pPixels[0], 1);

  Loose("p.abm", WriteAbm32(2, 2, Pixels(4, Rgba{7, 8, 9, 255})));
  Load("p");
  EXPECT_EQ(img_.m_nKind, 32);
  // Both .abm files are kind 32; the value 7 rather than 4 shows that the loose one was read.
  EXPECT_EQ(img_.m_pPixels[0], 7);
}

TEST_F(GrpLoadTest, ArchiveCandidatesAreTriedAbmThenBmpThenCmp) {
  auto abm = WriteAbm32(2, 2, Pixels(4, Rgba{1, 1, 1, 255}));
  auto bmp = WriteBmp24(2, 2, Pixels(4, Rgba{2, 2, 2, 255}));
  auto cmp = HuffPack(WriteAbm32(2, 2, Pixels(4, Rgba{3, 3, 3, 255})));
  // The first byte, 1, 2 or 3, names the format that won. p has all three and settles .abm first;
  // q lacks the .abm and settles .bmp before .cmp.
  Archive({{"p.abm", abm}, {"p.bmp", bmp}, {"p.cmp", cmp}, {"q.bmp", bmp}, {"q.cmp", cmp}});
  Load("p");
  EXPECT_EQ(img_.m_pPixels[0], 1);
  Load("q");
  EXPECT_EQ(img_.m_pPixels[0], 2);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(GrpLoadTest, LooseFolderAndNameMatchInAnyCase) {
  // The folder made by SetUp must go, or it could satisfy the lookup by exact case. Folder, stem
  // and extension then all differ in case from what is asked for.
  std::filesystem::remove(dir_ / "GRP");
  std::filesystem::create_directory(dir_ / "grp");
  WriteFile(dir_ / "grp/Ev01.ABM", WriteAbm32(2, 2, Pixels(4, Rgba{1, 2, 3, 255})));
  Load("EV01");
  EXPECT_EQ(img_.m_nKind, 32);
}

TEST_F(GrpLoadTest, NameWithAnExtensionIsNeverUnpacked) {
  auto packed = HuffPack(WriteAbm32(2, 2, Pixels(4, Rgba{1, 2, 3, 255})));
  Archive({{"q.cmp", packed}});
  Load("q.cmp");
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);  // the packed bytes are no picture
  // The member was found under its exact name, so this is the read error and not the open error
  // that a missing picture gives.
  EXPECT_EQ(boxes[0].caption, "ファイルリードエラー");
  EXPECT_EQ(img_.m_pPixels, nullptr);
}

TEST_F(GrpLoadTest, MissingPictureIsReportedAndTheRecordKept) {
  Archive({{"other.abm", WriteAbm32(2, 2, Pixels(4))}});
  Load("other");
  const uint8_t* pixels = img_.m_pPixels;
  Load("nothere");
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ファイルオープンエラー");
  EXPECT_EQ(boxes[0].text, std::string("不正なグラフィック指定：") + "nothere");
  EXPECT_EQ(boxes[0].type, plat::MB_OK);
  // The same pointer and the old name show that a failed search leaves the record as the previous
  // load left it.
  EXPECT_EQ(img_.m_pPixels, pixels);
  EXPECT_STREQ(img_.m_szName, "other");
}

TEST_F(GrpLoadTest, ReadErrorsFailTheLoad) {
  Loose("r.abm", WriteAbm32(2, 2, Pixels(4, Rgba{1, 2, 3, 255})));
  plat::SetFault(plat::Fault::kFileRead, true);
  Load("r");
  // Switched off straight after the load, because the archive cases below have to fail through
  // their own damaged data.
  plat::SetFault(plat::Fault::kFileRead, false);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ファイルリードエラー");
  // A loose file is reported by its full path with extension, whereas the archive cases below
  // report only the name that was asked for.
  EXPECT_EQ(boxes[0].text, std::string("不正なグラフィック指定：") + g_szBaseDir + "\\GRP\\r.abm");
  EXPECT_EQ(img_.m_pPixels, nullptr);

  // A damaged packed member and a picture that cannot back its header: the same caption.
  auto packed = HuffPack(WriteAbm32(2, 2, Pixels(4)));
  packed.resize(packed.size() - 4);
  auto cut = WriteBmp24(4, 4, Pixels(16));
  // With the usual 54-byte header, 60 bytes leave only 6 of the 48 pixel bytes that a 4 by 4
  // picture needs.
  cut.resize(60);
  Archive({{"s.cmp", packed}, {"t.bmp", cut}});
  for (const char* name : {"s", "t"}) {
    Load(name);
    boxes = plat::headless::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << name;
    EXPECT_EQ(boxes[0].caption, "ファイルリードエラー");
    EXPECT_EQ(boxes[0].text, std::string("不正なグラフィック指定：") + name);
  }
  EXPECT_EQ(img_.m_pPixels, nullptr);
}

TEST_F(GrpLoadTest, SameKindAndSizeReuseTheBlock) {
  Archive({{"a.bmp", WriteBmp24(64, 48, Pixels(64 * 48, Rgba{1, 1, 1, 255}))},
           {"b.cmp", HuffPack(WriteBmp24(64, 48, Pixels(64 * 48, Rgba{2, 2, 2, 255})))}});
  Load("a");
  const uint8_t* block = img_.m_pPixels;
  Load("b");
  EXPECT_EQ(img_.m_pPixels, block);
  // Byte 4000 is pixel 1000, well inside the picture, so the kept block really holds the second
  // picture, even though that one came packed.
  EXPECT_EQ(img_.m_pPixels[4 * 1000], 2);
}

TEST_F(GrpLoadTest, WorkBuffersAreSizedToWhatIsRead) {
  // The buffers are global and may still be large from an earlier load, so they are emptied to let
  // their size reflect this picture alone: 200 x 100 x 4 = 80000 pixel bytes, far below the limit.
  g_WorkBufA.Release();
  g_WorkBufB.Release();
  Archive({{"w.cmp", HuffPack(WriteAbm32(200, 100, PatternPixels(200, 100, 1)))}});
  Load("w");
  EXPECT_EQ(img_.m_nWidth, 200);
  EXPECT_LT(g_WorkBufA.size(), 1024u * 1024);
  EXPECT_LT(g_WorkBufB.size(), 1024u * 1024);
}

TEST_F(GrpLoadTest, MaskOfHalfSizeIsStretchedOntoTheScreen) {
  std::vector<uint8_t> values(640 * 360);
  // Stepping one pixel across or down flips the lowest bit, so sampling that is off by one source
  // pixel shows up.
  for (int y = 0; y < 360; ++y)
    for (int x = 0; x < 640; ++x) values[y * 640 + x] = static_cast<uint8_t>(x ^ (y * 3));
  Archive({{"k_dwn00.msk", WriteMsk(640, 360, values)}});
  Load("k_dwn00.msk", 6);
  ASSERT_EQ(img_.m_nKind, 8);
  ASSERT_EQ(img_.m_nWidth, 1280);
  ASSERT_EQ(img_.m_nHeight, 720);
  // 640 onto 1280 rounds to source index (i + 1) / 2.
  for (int y : {0, 1, 2, 3, 359, 718, 719}) {
    for (int x : {0, 1, 2, 3, 640, 1279}) {
      // Positions 0, 1, 2, 3 map to 0, 1, 1, 2. The last column, 1279, would give 640 and the last
      // row, 719, would give 360, so both are clamped to the final source index.
      int sx = std::min((x + 1) / 2, 639), sy = std::min((y + 1) / 2, 359);
      ASSERT_EQ(img_.m_pPixels[y * 1280 + x], values[sy * 640 + sx]) << x << "," << y;
    }
  }
}

TEST_F(GrpLoadTest, MaskOfScreenSizeIsTakenAsItIs) {
  std::vector<uint8_t> values(1280 * 720);
  for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(i / 1280 + i % 7);
  Loose("full.msk", WriteMsk(1280, 720, values));
  Load("full.msk", 6);
  ASSERT_EQ(img_.m_nWidth, 1280);
  EXPECT_EQ(Block(values.size()), values);
}

TEST_F(GrpLoadTest, ColourFilterAppliesToFilteredLoadsOfNormalSprites) {
  auto px = Pixels(4, Rgba{10, 20, 30, 255});
  Archive({{"c.bmp", WriteBmp24(2, 2, px)}});
  g_nColorFilter = 5;  // negative
  Load("c", 0, 1, 1);
  EXPECT_EQ(img_.m_pPixels[0], 245);
  // The filter number is still 5, so the load's own flag is what turns filtering off; the pixels
  // are read afresh and 245 returns to 10.
  Load("c", 0, 0, 0);
  EXPECT_EQ(img_.m_pPixels[0], 10);
  // With the record's class set to 1, the same arguments that gave 245 leave the pixels
  // unfiltered.
  img_.m_nClass = 1;
  Load("c", 0, 1, 1);
  EXPECT_EQ(img_.m_pPixels[0], 10);
}

TEST_F(GrpLoadTest, ReadGrpFileCmpLooseThenMemberThenPackedStem) {
  auto loose = WriteBmp24(2, 2, Pixels(4, Rgba{1, 1, 1, 255}));
  auto member = WriteBmp24(2, 2, Pixels(4, Rgba{2, 2, 2, 255}));
  auto packed = WriteBmp24(2, 2, Pixels(4, Rgba{3, 3, 3, 255}), {.padRows = true});
  Loose("a.bmp", loose);
  Archive({{"a.bmp", member}, {"b.bmp", member}, {"c.cmp", HuffPack(packed)}});
  // The function returns whole file bytes, not a decoded picture. c.bmp exists neither loose nor
  // as a member, so its extension gives way to .cmp; plain c reaches the same member.
  struct Case {
    const char* name;
    std::vector<uint8_t> want;
  } cases[] = {{"a.bmp", loose}, {"b.bmp", member}, {"c.bmp", packed}, {"c", packed}};
  for (const Case& c : cases) {
    size_t size = 0;
    uint8_t* block = ReadGrpFileCmp(c.name, &size);
    ASSERT_NE(block, nullptr) << c.name;
    EXPECT_EQ(std::vector<uint8_t>(block, block + size), c.want) << c.name;
    // The block belongs to the caller, who releases it with free.
    std::free(block);
  }
  // Starts nonzero to show that a failed read sets the size to 0.
  size_t size = 7;
  EXPECT_EQ(ReadGrpFileCmp("d.bmp", &size), nullptr);
  EXPECT_EQ(size, 0u);
  plat::SetFault(plat::Fault::kFileRead, true);
  EXPECT_EQ(ReadGrpFileCmp("a.bmp", &size), nullptr);  // the loose file exists: no fallback
  plat::SetFault(plat::Fault::kFileRead, false);

  CBuffer dst;
  dst.Create(1, 2, 2, nullptr);
  // This name is only present as c.cmp, so the bitmap loader must go through the packed stem too;
  // 3 is that picture's colour.
  EXPECT_EQ(GrpLoadBmp("c.bmp", &dst), 1);
  EXPECT_EQ(dst.m_pBits[0], 3);
  EXPECT_EQ(GrpLoadBmp("none.bmp", &dst), 0);
  dst.Release();
}

}  // namespace
