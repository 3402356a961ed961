// Profile files, the registry store, drives, the shell, the executable's folder, the CPU class.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include <fstream>

#include "platform/drives.h"
#include "platform/file.h"
#include "platform/headless/driver.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/sync.h"
#include "tests/support/run_process.h"
#include "tests/support/text.h"

namespace {

using namespace plat;

// Each case is written to setup.ini and read back with the default "0", so a result of "0" means
// that the key was not found, while an empty result means that it was found without a value.
TEST(Profile, ReadsSetupIniTheWayTheProgramExpects) {
  struct Case {
    const char* text;
    const char* section;
    const char* key;
    const char* want;
  } cases[] = {
      {"[Reg]\r\nSubKey=Halvenmoor\r\n", "Reg", "SubKey", "Halvenmoor"},
      {"[Reg]\nSubKey = Halvenmoor  \n", "Reg", "SubKey", "Halvenmoor"},     // LF only, trimmed
      {"[reg]\nsubkey=\"Halven moor\"\n", "Reg", "SubKey", "Halven moor"},  // any case, quoted
      {"[Reg]\nOther=1\n", "Reg", "SubKey", "0"},                            // no key: the default
      {"[Setup]\nSubKey=x\n", "Reg", "SubKey", "0"},                         // no section
      {"SubKey=x\n[Reg]\n", "Reg", "SubKey", "0"},                           // before any section
      {"[Reg]\nSubKey=\n", "Reg", "SubKey", ""},                             // empty value is a value
      {"[A]\nSubKey=a\n[Reg]\nSubKey=b\n[Reg2]\nSubKey=c", "Reg", "SubKey", "b"},
      {"[Reg]\n;SubKey=x\nSubKey=表示\n", "Reg", "SubKey", "表示"},
      {"[ゾーン]\nSubKey=z\n", "ゾーン", "SubKey", "z"},  // the trail byte of 'ゾ' is ']'
  };
  std::string dir = zor_test::MakeTempFolder("ini");
  for (const Case& c : cases) {
    std::ofstream(dir + "/setup.ini", std::ios::binary) << c.text;
    // The file was written past the platform layer, so remembered directory contents are dropped
    // before the lookup.
    InvalidatePathCache();
    char buf[4096];
    // The path asks for SETUP.INI while the disk holds setup.ini, so each case also passes through
    // the caseless lookup.
    DWORD n = GetPrivateProfileString(c.section, c.key, "0", buf, sizeof buf, (dir + "/SETUP.INI").c_str());
    EXPECT_STREQ(buf, c.want) << c.text;
    // The returned length leaves out the terminator.
    EXPECT_EQ(n, std::string(c.want).size());
  }
  // Five bytes hold four characters and the terminator: ABCDEFGH is cut to ABCD and 4 is returned.
  char small[5];
  std::ofstream(dir + "/setup.ini", std::ios::binary) << "[Reg]\nSubKey=ABCDEFGH\n";
  EXPECT_EQ(GetPrivateProfileString("Reg", "SubKey", "0", small, sizeof small, (dir + "/setup.ini").c_str()), 4u);
  EXPECT_STREQ(small, "ABCD");
  char buf[16];
  EXPECT_EQ(GetPrivateProfileString("Reg", "SubKey", "0", buf, sizeof buf, (dir + "/missing.ini").c_str()), 1u);
  EXPECT_STREQ(buf, "0");
  // Trailing blanks of the default are dropped and leading ones kept: " 0  " gives " 0", length 2.
  // A null default counts as an empty string.
  EXPECT_EQ(GetPrivateProfileString("Reg", "SubKey", " 0  ", buf, sizeof buf, (dir + "/missing.ini").c_str()), 2u);
  EXPECT_STREQ(buf, " 0");
  EXPECT_EQ(GetPrivateProfileString("Reg", "SubKey", nullptr, buf, sizeof buf, (dir + "/missing.ini").c_str()), 0u);
}

// Two names that differ only in case lie side by side here, which needs a case-sensitive file
// system.
TEST(PathResolver, MatchesEveryComponentWithoutCaseAndPrefersExactNames) {
  std::string dir = zor_test::MakeTempFolder("paths");
  mkdir((dir + "/grp").c_str(), 0755);
  std::ofstream(dir + "/grp/Title.bmp") << "a";
  std::ofstream(dir + "/grp/title.BMP") << "exact";
  std::ofstream(dir + "/grp/Other.bmp") << "b";
  InvalidatePathCache();
  EXPECT_EQ(ResolvePath((dir + "\\GRP\\title.BMP").c_str()), dir + "/grp/title.BMP");  // exact wins
  // With the exact name gone, the same request must fall back to the other spelling.
  std::remove((dir + "/grp/title.BMP").c_str());
  InvalidatePathCache();
  EXPECT_EQ(ResolvePath((dir + "\\GRP\\title.BMP").c_str()), dir + "/grp/Title.bmp");  // no exact name: any case
  EXPECT_EQ(ResolvePath((dir + "\\GRP\\other.bmp").c_str()), dir + "/grp/Other.bmp");
  EXPECT_TRUE(FileExists((dir + "\\Grp\\OTHER.BMP").c_str()));
  EXPECT_FALSE(FileExists((dir + "\\Grp\\nothere.bmp").c_str()));
  // CP932 names: the trail byte 0x5C of "表" is no separator.
  std::string folder = dir + "/" + zor_test::Utf8(u8"表示");
  // On disk the folder's name is UTF-8, while the request below spells it in CP932, so the
  // resolver has to convert before it compares.
  mkdir(folder.c_str(), 0755);
  std::ofstream(folder + "/Title.bmp") << "c";
  InvalidatePathCache();
  EXPECT_EQ(ResolvePath((dir + "\\表示\\TITLE.BMP").c_str()), folder + "/Title.bmp");
  // Just grp and the Japanese folder: the entries . and .. are not listed.
  EXPECT_EQ(ListDirectory(dir.c_str()).size(), 2u);
}

TEST(FileTimes, ModifiedTimeIsInLocalTime) {
  std::string dir = zor_test::MakeTempFolder("times");
  std::ofstream(dir + "/Save00.dat") << "x";
  // 1970 has 365 days, so 366 whole days after the epoch is 2 January 1971, and 3600 seconds more
  // make it 01:00.
  struct timeval tv[2] = {{86400 * 366 + 3600, 0}, {86400 * 366 + 3600, 0}};  // 1971-01-02 01:00:00 UTC
  ASSERT_EQ(utimes((dir + "/Save00.dat").c_str(), tv), 0);
  const char* old = std::getenv("TZ");
  // Copied, because the setenv below may invalidate the pointer from getenv.
  std::string saved = old ? old : "";
  // In the POSIX form the sign is reversed: JST-9 lies nine hours east of UTC.
  setenv("TZ", "JST-9", 1);
  tzset();
  InvalidatePathCache();
  LocalTime t{};
  // Results are only stored until the time zone is restored; an ASSERT here would leave the test
  // early and keep Tokyo time for later tests.
  bool ok = GetFileModifiedTime((dir + "\\SAVE00.DAT").c_str(), &t);
  // Uses the same t as the call before, so the checks below also require that a missing file
  // leaves it untouched.
  bool missing = GetFileModifiedTime((dir + "/none.dat").c_str(), &t);
  if (old) setenv("TZ", saved.c_str(), 1);
  else unsetenv("TZ");
  tzset();
  ASSERT_TRUE(ok);
  EXPECT_FALSE(missing);
  EXPECT_EQ(t.year, 1971);
  EXPECT_EQ(t.month, 1);
  EXPECT_EQ(t.day, 2);
  EXPECT_EQ(t.hour, 10);  // UTC+9
  EXPECT_EQ(t.minute, 0);
  EXPECT_EQ(t.dayOfWeek, 6);  // a Saturday
}

TEST(SafeWriter, ReplacesTheFileWholeOrLeavesTheOldOne) {
  std::string dir = zor_test::MakeTempFolder("atomic");
  std::ofstream(dir + "/save.dat") << "old";
  InvalidatePathCache();
  ASSERT_TRUE(WriteFileAtomic((dir + "\\SAVE.DAT").c_str(), "new!", 4));  // the file on disk, whatever its case
  std::vector<uint8_t> got;
  ASSERT_TRUE(ReadWholeFile((dir + "/save.dat").c_str(), &got, 1 << 20));
  EXPECT_EQ(std::string(got.begin(), got.end()), "new!");
  EXPECT_EQ(ListDirectory(dir.c_str()), std::vector<std::string>{"save.dat"});  // no temporary left
  // When the new file cannot be written whole (here: the file size limit cuts it), the old one
  // stays as it was and no temporary is left.
  {
    // By default SIGXFSZ ends the process. Ignored, it lets the write past the limit fail with an
    // error that WriteFileAtomic can report.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so it can be raised again afterwards. Two bytes cut the four
    // of "lost" in the middle.
    small.rlim_cur = 2;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool wrote = WriteFileAtomic((dir + "/save.dat").c_str(), "lost", 4);
    // The limit and the handler are restored before the result is checked, so a failure message
    // written to a file is not cut as well.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(wrote);
  }
  ASSERT_TRUE(ReadWholeFile((dir + "/save.dat").c_str(), &got, 1 << 20));
  EXPECT_EQ(std::string(got.begin(), got.end()), "new!");
  EXPECT_EQ(ListDirectory(dir.c_str()), std::vector<std::string>{"save.dat"});
  // A file larger than its reader takes is not read.
  EXPECT_FALSE(ReadWholeFile((dir + "/save.dat").c_str(), &got, 3));
  // The limit is inclusive: the four-byte file is read with a limit of 4 and refused with 3.
  EXPECT_TRUE(ReadWholeFile((dir + "/save.dat").c_str(), &got, 4));
  // Nor does a failing rename (the target is a folder) leave its temporary behind.
  mkdir((dir + "/sub").c_str(), 0755);
  EXPECT_FALSE(WriteFileAtomic((dir + "/sub").c_str(), "x", 1));
  EXPECT_FALSE(FileExists((dir + "/sub.tmp").c_str()));
}

TEST(Registry, ReadOnlyIniStoreWithStringsAndWords) {
  // The value of Path ends in a backslash directly before the line break; it must be kept as text
  // and not join the next line.
  headless::SetRegistry(
      "[HKEY_CURRENT_USER\\Software\\Tovar\\Halvenmoor]\nPath=D:\\Games\\\nInstType=dword:00000001\nExe=run.exe\n");
  HKEY k;
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tovar\\Halvenmoor", &k), ERROR_SUCCESS);
  char path[261];
  // size goes in as the buffer's capacity and comes out as the length, so it is set again before
  // the reads that depend on it.
  DWORD size = sizeof path, type = 0;
  ASSERT_EQ(RegQueryValueEx(k, "Path", &type, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_STREQ(path, "D:\\Games\\");
  DWORD v = 0;
  size = 4;
  // The value is stored as InstType: names match in any case.
  ASSERT_EQ(RegQueryValueEx(k, "insttype", &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(v, 1u);
  char tiny[3];
  size = sizeof tiny;
  // "run.exe" needs 8 bytes with its terminator and tiny has 3.
  EXPECT_EQ(RegQueryValueEx(k, "Exe", &type, reinterpret_cast<BYTE*>(tiny), &size), ERROR_MORE_DATA);
  EXPECT_EQ(RegQueryValueEx(k, "Missing", &type, reinterpret_cast<BYTE*>(tiny), &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
  // A key that does not exist opens empty; nothing is written anywhere.
  ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\Tovar\\Nothing", &k), ERROR_SUCCESS);
  size = sizeof path;
  EXPECT_EQ(RegQueryValueEx(k, "Path", &type, reinterpret_cast<BYTE*>(path), &size), ERROR_FILE_NOT_FOUND);
  RegCloseKey(k);
}

// Letters follow the order of the list: a becomes D: and b becomes E:. CV.QVA lies only in b, so
// finding it on E: and not on D: shows that the two mounts are kept apart.
TEST(Drives, DiscDrivesAreLetteredFromDAndReachTheirMounts) {
  std::string a = zor_test::MakeTempFolder("cd1"), b = zor_test::MakeTempFolder("cd2");
  std::ofstream(b + "/CV.QVA") << "v";
  headless::SetCdDrives({a, b});
  EXPECT_EQ(GetDriveType("C:"), DRIVE_FIXED);
  EXPECT_EQ(GetDriveType("D:"), DRIVE_CDROM);
  EXPECT_EQ(GetDriveType("e:\\"), DRIVE_CDROM);
  // Two discs are set, so the letter after E: has no drive.
  EXPECT_EQ(GetDriveType("F:"), DRIVE_NO_ROOT_DIR);
  EXPECT_FALSE(FileExists("D:\\CV.QVA"));
  EXPECT_TRUE(FileExists("E:\\cv.qva"));
}

TEST(Shell, OpensWebAddressesAndFilesInsideTheExeFolderOnly) {
  std::string dir = zor_test::MakeTempFolder("shell");
  std::ofstream(dir + "/readme.txt") << "x";
  std::string outside = zor_test::MakeTempFolder("outside");
  std::ofstream(outside + "/evil.sh") << "x";
  // Only the folder part matters here; no file named zor is created.
  headless::SetExePath(dir + "/zor");
  EXPECT_TRUE(OpenExternal("https://example.org/halvenmoor"));
  EXPECT_TRUE(OpenExternal((dir + "/README.TXT").c_str()));
  EXPECT_FALSE(OpenExternal((outside + "/evil.sh").c_str()));
  // This path begins with the exe folder's name but leaves it through "..", so comparing the text
  // alone would accept it.
  EXPECT_FALSE(OpenExternal((dir + "/../" + outside.substr(outside.rfind('/') + 1) + "/evil.sh").c_str()));
  EXPECT_FALSE(OpenExternal("file:///etc/passwd"));
  EXPECT_FALSE(OpenExternal("https://a b"));
  // A leading dash could be taken for an option by the program that opens the file.
  EXPECT_FALSE(OpenExternal("-v"));
  std::vector<std::string> log = headless::ShellRequests();
  // Only the two accepted requests are logged; the refused ones leave no entry.
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "https://example.org/halvenmoor");
}

TEST(Process, ExecutableFolderAndCpuClass) {
  headless::SetExePath("/home/a/game/zor");
  // The path comes back with backslashes, though it was set with slashes.
  EXPECT_EQ(ExecutablePathCp932(), "\\home\\a\\game\\zor");
  headless::SetCpuClass(2);
  EXPECT_EQ(ProbeCpuClass(), 2);
  headless::SetCpuClass(0);
  // A class of 0 is not handed back as it is: the probe still answers within 1 to 4.
  int c = ProbeCpuClass();
  EXPECT_GE(c, 1);
  EXPECT_LE(c, 4);
}

TEST(MessageBoxLog, EveryBoxIsLoggedAndAnsweredFromTheQueue) {
  // Two answers serve three boxes. The first box takes one; the OK box uses up the second although
  // it returns IDOK; the third finds the queue empty and gets IDOK.
  headless::QueueAnswers({IDCANCEL, IDCANCEL});
  EXPECT_EQ(MessageBox(nullptr, "終了してもよろしいですか？", "確認", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, "text", "ZOR", MB_ICONEXCLAMATION), IDOK);  // OK boxes answer OK
  EXPECT_EQ(MessageBox(nullptr, "again", "確認", MB_OKCANCEL), IDOK);       // the queue ran out
  auto boxes = headless::TakeBoxes();
  ASSERT_EQ(boxes.size(), 3u);
  EXPECT_EQ(boxes[0].caption, "確認");
  EXPECT_EQ(boxes[0].text, "終了してもよろしいですか？");
  EXPECT_EQ(boxes[0].answer, IDCANCEL);
  EXPECT_EQ(boxes[1].type, MB_ICONEXCLAMATION);
  // TakeBoxes empties the log as it returns it.
  EXPECT_TRUE(headless::TakeBoxes().empty());
}

}  // namespace

namespace {

// The one queued answer must survive the worker's box: the worker gets IDOK, and the main thread's
// box afterwards still receives IDCANCEL.
TEST(MessageBoxLog, AWorkersBoxAnswersOkWithoutTakingTheMainThreadsAnswers) {
  plat::headless::QueueAnswers({plat::IDCANCEL});
  int got = 0;
  plat::HANDLE t = plat::BeginThread(0, [](void* p) -> unsigned {
    *static_cast<int*>(p) = plat::MessageBox(nullptr, "worker", "ZOR", plat::MB_OKCANCEL);
    return 0;
  }, &got, nullptr);
  // The worker writes got through the pointer, so it may be read only after the thread has ended.
  plat::WaitForSingleObject(t, plat::INFINITE);
  plat::CloseHandle(t);
  EXPECT_EQ(got, plat::IDOK);
  EXPECT_EQ(plat::MessageBox(nullptr, "main", "ZOR", plat::MB_OKCANCEL), plat::IDCANCEL);
  // Boxes from both threads land in the same log.
  EXPECT_EQ(plat::headless::TakeBoxes().size(), 2u);
}

}  // namespace
