// Where the voice archive lies: setup.ini beside the program or on a disc, the registry values
// under the SubKey, and the CD-ROM drives.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/install_paths.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/headless/driver.h"
#include "platform/process.h"
#include "platform/registry.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

class InstallPathsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(tmp_ / "game");
    plat::headless::SetExePath(tmp_ / "game/run.exe");
    exeDir_ = plat::ExecutablePathCp932();
    // Cuts the seven characters of "run.exe" and keeps the closing backslash, so expected paths
    // can be built by appending a file name.
    exeDir_.resize(exeDir_.size() - 7);  // "\...\game\"
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories(fs::path(tmp_ / rel).parent_path());
    std::ofstream(tmp_ / rel, std::ios::binary) << text;
    // Drops what the platform remembers about paths, so that an earlier lookup cannot hide the
    // file just written.
    plat::InvalidatePathCache();
  }
  std::string Disc(int i) { return tmp_ / ("disc" + std::to_string(i)); }
  void Discs(int n) {
    std::vector<std::string> mounts;
    for (int i = 0; i < n; ++i) {
      fs::create_directories(Disc(i));
      mounts.push_back(Disc(i));
    }
    // The order of the mounts decides the drive letters: the tests see disc1 as E: and, with three
    // discs, disc2 as F:.
    plat::headless::SetCdDrives(mounts);
  }
  std::string Voice(InstallPaths* p) {
    // The preset text makes a call that writes nothing visible, and keeps it apart from one that
    // writes an empty string.
    char cv[261] = "unchanged";
    FormVoiceArchivePath(p, cv, sizeof cv);
    return cv;
  }

  zor_test::TempDir tmp_;
  std::string exeDir_;
};

TEST_F(InstallPathsTest, RegistryDecidesWhereTheVoiceArchiveIs) {
  struct Case {
    const char* values;      // registry values under the key
    int discWithVoice;       // -1: no disc holds CV.QVA
    int installType;
    const char* voice;       // the voice path ("*" stands for the folder of the program)
  } cases[] = {
      {"Path=D:\\Games\\\nInstType=dword:00000000\n", -1, 1, "D:\\Games\\\\CV.QVA"},
      {"Path=D:\\Games\nInstType=dword:00000000\n", -1, 1, "D:\\\\CV.QVA"},  // the folder needs its '\'
      {"InstType=dword:00000000\n", -1, 1, "*\\CV.QVA"},
      {"Path=D:\\Games\\\nInstType=dword:00000002\n", -1, 1, "D:\\Games\\\\CV.QVA"},  // other values: full
      {"Path=D:\\Games\\\nInstType=text\n", -1, 1, "D:\\Games\\\\CV.QVA"},
      {"Path=D:\\Games\\\n", -1, 1, "D:\\Games\\\\CV.QVA"},  // missing: full
      {"InstType=dword:00000001\n", 1, 0, "E:\\CV.QVA"},     // the disc in the second drive
      {"InstType=dword:00000001\n", -1, 0, "F:\\CV.QVA"},    // no disc: the last drive's candidate
  };
  Write("game/setup.ini", "[Reg]\nSubKey=Halvenmoor\n");
  Discs(3);
  for (const Case& c : cases) {
    plat::headless::SetRegistry(std::string("[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\n") + c.values);
    // Each row starts with empty discs; otherwise the archive written for the E: row would still
    // be there for the last row, which expects none.
    for (int i = 0; i < 3; ++i) fs::remove(Disc(i) + "/CV.QVA");
    if (c.discWithVoice >= 0) Write("disc" + std::to_string(c.discWithVoice) + "/CV.QVA", "v");
    InstallPaths p;
    EXPECT_EQ(InitInstallPaths(&p), 1);
    EXPECT_EQ(p.m_nInstallType, c.installType) << c.values;
    std::string want = c.voice;
    // The program's folder is known only at run time, so the rows mark it with "*".
    if (want[0] == '*') want = exeDir_ + want.substr(1);
    EXPECT_EQ(Voice(&p), want) << c.values;
    EXPECT_TRUE(plat::headless::TakeBoxes().empty());
  }
}

TEST_F(InstallPathsTest, DataPathAndProgramName) {
  Write("game/setup.ini", "[Reg]\nSubKey=Halvenmoor\n");
  plat::headless::SetRegistry("[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\nPath=D:\\Games\\\n");
  InstallPaths p;
  InitInstallPaths(&p);
  // The registry gives the folder and, with no "Exe" value, the running program gives the file
  // name.
  EXPECT_EQ(p.m_cDataPath.Path(), "D:\\Games\\run.exe");
  EXPECT_EQ(p.m_strExeName, "run.exe");
  EXPECT_EQ(std::string(p.m_szSetupIni), exeDir_ + "setup.ini");

  // "Exe" names the file only: a folder in it never becomes part of the path.
  plat::headless::SetRegistry(
      "[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\nPath=D:\\Games\\\nExe=..\\..\\other.exe\n");
  InstallPaths q;
  InitInstallPaths(&q);
  EXPECT_EQ(q.m_strExeName, "..\\..\\other.exe");
  EXPECT_EQ(q.m_cDataPath.Path(), "D:\\Games\\other.exe");
}

TEST_F(InstallPathsTest, TheSubKeyNamesAKeyAndIsNeverResolvedAsAPath) {
  Write("game/setup.ini", "[Reg]\nSubKey=..\\..\\Other\n");
  // The first two keys are decoys. From Software\Tovar, two steps up would lead to
  // HKEY_CURRENT_USER\Other and one step up to Software\Other. Only the key whose name contains
  // the dots literally holds the right folder.
  plat::headless::SetRegistry(
      "[HKEY_CURRENT_USER\\Software\\Other]\nPath=X:\\Wrong\\\n"
      "[HKEY_CURRENT_USER\\Other]\nPath=X:\\Wrong\\\n"
      "[HKEY_CURRENT_USER\\Software\\Tovar\\..\\..\\Other]\nPath=D:\\Right\\\n");
  InstallPaths p;
  EXPECT_EQ(InitInstallPaths(&p), 1);
  EXPECT_EQ(p.m_cDataPath.Path(), "D:\\Right\\run.exe");
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(InstallPathsTest, OverLongPathCountsAsMissing) {
  Write("game/setup.ini", "[Reg]\nSubKey=Halvenmoor\n");
  // The length covers the whole folder: three characters for the drive, len - 4 letters and the
  // closing backslash. The folder of 254 is short enough by itself, but the seven characters of
  // "run.exe" bring the path to 261.
  for (size_t len : {261u, 260u, 254u}) {
    std::string folder = "D:\\" + std::string(len - 4, 'a') + "\\";
    plat::headless::SetRegistry("[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\nPath=" + folder +
                                "\nInstType=dword:00000000\n");
    InstallPaths p;
    InitInstallPaths(&p);
    // With the folder rejected, the data path falls back to the program's own path and the voice
    // path to the program's folder.
    EXPECT_EQ(p.m_cDataPath.Path(), p.m_cExePath.Path()) << len;
    EXPECT_EQ(p.m_nInstallType, 1);
    EXPECT_EQ(Voice(&p), exeDir_ + "\\CV.QVA");
  }
  // The longest folder that still fits with the program's name and the archive's name.
  std::string folder = "D:\\" + std::string(245, 'a') + "\\";
  // The folder has 3 + 245 + 1 = 249 characters. "run.exe" and "\CV.QVA" add seven each, so both
  // paths come to 256.
  plat::headless::SetRegistry("[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\nPath=" + folder + "\n");
  InstallPaths p;
  InitInstallPaths(&p);
  EXPECT_EQ(p.m_cDataPath.Path(), folder + "run.exe");
  EXPECT_EQ(Voice(&p), folder + "\\CV.QVA");
}

TEST_F(InstallPathsTest, SetupIniBesideTheProgramWinsOverTheDisc) {
  Discs(2);
  Write("disc1/setup.ini", "[Reg]\nSubKey=FromDisc\n");
  plat::headless::SetRegistry(
      "[HKEY_CURRENT_USER\\Software\\Tovar\\FromDisc]\nPath=E:\\\n"
      "[HKEY_CURRENT_USER\\Software\\Tovar\\Beside]\nPath=C:\\Beside\\\n");
  // SetUp made the game folder but no setup.ini in it, so the search goes on to the drives and
  // finds the file on the second one.
  InstallPaths p;
  InitInstallPaths(&p);
  EXPECT_EQ(std::string(p.m_szSetupIni), "E:\\setup.ini");
  EXPECT_EQ(p.m_cDataPath.Path(), "E:\\run.exe");

  // The disc keeps its own setup.ini, so both files exist now and the result shows which one is
  // preferred.
  Write("game/setup.ini", "[Reg]\nSubKey=Beside\n");
  InstallPaths q;
  InitInstallPaths(&q);
  EXPECT_EQ(std::string(q.m_szSetupIni), exeDir_ + "setup.ini");
  EXPECT_EQ(q.m_cDataPath.Path(), "C:\\Beside\\run.exe");
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

TEST_F(InstallPathsTest, MissingSetupIniOrSubKeyIsReportedAndDefaultsStay) {
  struct Case {
    const char* ini;  // null: no setup.ini anywhere
    const char* text;
  } cases[] = {
      {nullptr, "初期化ファイルが開けませんでした。"},
      {"[Reg]\nOther=1\n", "初期化ファイルのレジストリ指定で失敗しました。"},
      {"[Reg]\nSubKey=0\n", "初期化ファイルのレジストリ指定で失敗しました。"},
  };
  // The key named "0" really exists and holds valid values. If a SubKey of "0" were accepted, the
  // data path would become D:\Games\run.exe and the install type 0, and the checks below would
  // fail.
  plat::headless::SetRegistry("[HKEY_CURRENT_USER\\Software\\Tovar\\0]\nPath=D:\\Games\\\nInstType=dword:00000001\n");
  for (const Case& c : cases) {
    fs::remove(tmp_ / "game/setup.ini");
    if (c.ini) Write("game/setup.ini", c.ini);
    // The removal above went past the platform layer, and the row without a file never calls
    // Write, which would drop the cache.
    plat::InvalidatePathCache();
    InstallPaths p;
    // The result is 1 even when the settings cannot be read; the message box is the only sign of
    // the failure.
    EXPECT_EQ(InitInstallPaths(&p), 1);
    EXPECT_EQ(p.m_cDataPath.Path(), p.m_cExePath.Path());
    EXPECT_EQ(p.m_nInstallType, 1);
    auto boxes = plat::headless::TakeBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, "ZOR");
  }
}

TEST_F(InstallPathsTest, NoCdDriveLeavesThePartialVoicePathEmpty) {
  Write("game/setup.ini", "[Reg]\nSubKey=Halvenmoor\n");
  plat::headless::SetRegistry("[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\nInstType=dword:00000001\n");
  plat::headless::SetCdDrives({});
  InstallPaths p;
  InitInstallPaths(&p);
  EXPECT_EQ(p.m_nInstallType, 0);
  EXPECT_EQ(Voice(&p), "");
  // The two functions differ when nothing is found: FormVoiceArchivePath leaves an empty string,
  // while FindFileOnCdDrives returns 0 and does not touch the caller's buffer.
  char out[16] = "kept";
  EXPECT_EQ(FindFileOnCdDrives(&p, "%s\\setup.ini", out, sizeof out), 0);
  EXPECT_STREQ(out, "kept");
}

}  // namespace
