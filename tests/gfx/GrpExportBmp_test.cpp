// The `bmp` command's export: loose files before the archive, ".abm" before ".bmp", bytes copied
// unchanged into save\bmp\ once and never overwritten; script-given names stay inside the folders.
#include "gfx/GrpExportBmp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/WriteBmpFile.h"
#include "base/globals.h"
#include "gfx/CArc.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/headless/driver.h"
#include "tests/support/arc_writer.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

class ExportTest : public ::testing::Test {
 protected:
  // save\bmp is not created here, because making it is part of the export under test.
  void SetUp() override {
    plat::CopyCut(g_szBaseDir, sizeof g_szBaseDir, dir_.path());
    fs::create_directories(dir_ / "GRP");
    fs::create_directories(dir_ / "save");
    // The folders are made through std::filesystem, so the platform layer's path cache has to be
    // dropped before it looks for them. Put does the same after each file it writes.
    plat::InvalidatePathCache();
  }
  void TearDown() override {
    arc_.Close();
    g_szBaseDir[0] = 0;
  }
  void Loose(const std::string& name, const Bytes& b) { Put(dir_ / ("GRP/" + name), b); }
  static void Put(const std::string& path, const Bytes& b) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    plat::InvalidatePathCache();
  }
  void Archive(const std::vector<zor_test::ArcMember>& members) {
    // A failed ASSERT returns from this helper alone; the calling test carries on.
    ASSERT_TRUE(zor_test::WriteArchiveFile(dir_ / "GRP.QVA", members));
    ASSERT_EQ(arc_.Open((dir_ / "GRP.QVA").c_str(), 0), 1);
  }
  // The exported file's bytes; empty when there is none.
  Bytes Exported(const std::string& name) {
    std::ifstream in(dir_ / ("save/bmp/" + name), std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  size_t ExportCount() {
    // directory_iterator throws on a missing folder, so a folder not yet made counts as zero
    // exports.
    if (!fs::exists(dir_ / "save/bmp")) return 0;
    return static_cast<size_t>(std::distance(fs::directory_iterator(dir_ / "save/bmp"), fs::directory_iterator()));
  }

  zor_test::TempDir dir_;
  CArc arc_;
  // These bytes are no real pictures, so a matching export shows a plain copy without decoding.
  // The 0, 0x5C and 0xFF would expose a copy that stops at a terminator or treats the data as
  // text.
  const Bytes picA_ = {'B', 'M', 1, 2, 3, 0, 0x5C, 0xFF};
  const Bytes picB_ = {'A', 'B', 'M', 9, 8, 7};
};

TEST_F(ExportTest, LooseFilesComeBeforeTheArchiveAndAbmBeforeBmp) {
  Loose("title.bmp", picA_);
  // The archive's title.abm has the preferred extension, yet the loose title.bmp must win: place
  // is decided before extension. pair.bmp is stored ahead of pair.abm, so choosing the abm cannot
  // come from member order.
  Archive({{"title.abm", picB_}, {"other.bmp", picB_}, {"pair.bmp", picA_}, {"pair.abm", picB_}});
  GrpExportBmp("title", &arc_);
  EXPECT_EQ(Exported("title.bmp"), picA_);
  EXPECT_EQ(ExportCount(), 1u);
  // Among loose files and within the archive, abm wins and keeps its own name and format.
  Loose("both.abm", picB_);
  Loose("both.bmp", picA_);
  GrpExportBmp("both", &arc_);
  EXPECT_EQ(Exported("both.abm"), picB_);
  GrpExportBmp("pair", &arc_);
  EXPECT_EQ(Exported("pair.abm"), picB_);
  EXPECT_EQ(Exported("pair.bmp"), Bytes{});
  GrpExportBmp("other", &arc_);
  // The content starts with "ABM" but the member is named .bmp; the exported name follows the
  // member, not the content.
  EXPECT_EQ(Exported("other.bmp"), picB_);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(ExportTest, ANameWithAnExtensionIsTakenAsItIs) {
  Archive({{"title.abm", picB_}, {"title.png", picA_}, {"pack.cmp", picA_}});
  // With an extension given, title.abm is not tried although it would come first for plain
  // "title".
  GrpExportBmp("title.png", &arc_);
  EXPECT_EQ(Exported("title.png"), picA_);
  // A packed picture is not a candidate.
  GrpExportBmp("pack", &arc_);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ファイルオープンエラー");
  EXPECT_EQ(boxes[0].text, "不正なグラフィック指定：pack");
  EXPECT_EQ(ExportCount(), 1u);
}

TEST_F(ExportTest, AnExportedPictureIsNeverOverwritten) {
  Loose("title.bmp", picA_);
  GrpExportBmp("title", &arc_);
  // The source changes between two exports. The second call must keep the first copy and say
  // nothing, so an existing export is no error.
  Loose("title.bmp", picB_);
  GrpExportBmp("title", &arc_);
  EXPECT_EQ(Exported("title.bmp"), picA_);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(ExportTest, PathsInScriptNamesAreRefused) {
  Loose("title.bmp", picA_);
  // This file lies one level above GRP, just where "..\secret" would lead if the name were joined
  // to the folder unchecked.
  Put(dir_ / "secret.bmp", picA_);
  // Both separators, a drive colon and any ".." are refused, even "a..b", which names no parent
  // folder. The user sees the same box as for a picture that was not found.
  for (const char* name : {"..\\secret", "../secret", "GRP/title", "c:title", "..", "a..b"}) {
    GrpExportBmp(name, &arc_);
    auto boxes = plat::headless::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u) << name;
    EXPECT_EQ(boxes[0].text, std::string("不正なグラフィック指定：") + name);
    EXPECT_EQ(boxes[0].caption, "ファイルオープンエラー");
  }
  EXPECT_EQ(ExportCount(), 0u);
  // A double-byte character whose second byte is 0x5C is no separator.
  Loose(plat::Cp932ToUtf8("表") + ".bmp", picB_);
  GrpExportBmp("表", &arc_);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  EXPECT_EQ(Exported(plat::Cp932ToUtf8("表") + ".bmp"), picB_);
}

TEST_F(ExportTest, WriterKeepsTheLastComponentAndLeavesNothingHalfWritten) {
  // The name is cut after its last separator of either kind, so x.bmp lands directly in save\bmp
  // and no sub\dir is made.
  EXPECT_EQ(WriteBmpFile(nullptr, "sub\\dir/x.bmp", picA_.data(), static_cast<uint32_t>(picA_.size())), 1);
  EXPECT_EQ(Exported("x.bmp"), picA_);
  // What remains after the cut is empty, "." or ".." in all five cases: "a\.." leaves ".." and
  // "a/" leaves nothing. None can name a file, so the creation is reported as failed.
  for (const char* name : {"", ".", "..", "a\\..", "a/"}) {
    EXPECT_EQ(WriteBmpFile(nullptr, name, picA_.data(), 8), 0) << name;
    auto boxes = plat::headless::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "出力ＢＭＰファイルの生成に失敗しました。");
    EXPECT_EQ(boxes[0].caption, "ZOR");
  }
  // Nothing written: the file that was made is deleted.
  EXPECT_EQ(WriteBmpFile(nullptr, "empty.bmp", picA_.data(), 0), 0);
  EXPECT_EQ(plat::headless::TakeBoxes().at(0).text, "出力ＢＭＰファイルの書き込みに失敗しました。");
  EXPECT_FALSE(fs::exists(dir_ / "save/bmp/empty.bmp"));
  // The one file counted is x.bmp from the first call; the refused names and the empty write add
  // nothing.
  EXPECT_EQ(ExportCount(), 1u);
}

TEST_F(ExportTest, AMissingSaveFolderIsReported) {
  // The writer makes save\bmp but not its parent, so without save the folder cannot be created and
  // the box names the full path.
  fs::remove_all(dir_ / "save");
  plat::InvalidatePathCache();
  EXPECT_EQ(WriteBmpFile(nullptr, "x.bmp", picA_.data(), 8), 0);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "指定のフォルダ " + dir_.path() + "\\save\\bmp が作成できません。");
}

TEST_F(ExportTest, AFileNamedLikeTheFolderFailsAtTheCreation) {
  Put(dir_ / "save/bmp", picB_);  // a file where the folder belongs: the folder check passes
  EXPECT_EQ(WriteBmpFile(nullptr, "x.bmp", picA_.data(), 8), 0);
  auto boxes = plat::headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "出力ＢＭＰファイルの生成に失敗しました。");
  // The failed export must neither delete nor replace the file that stands in the folder's place.
  EXPECT_TRUE(fs::is_regular_file(dir_ / "save/bmp"));
}

}  // namespace
