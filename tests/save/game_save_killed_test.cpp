// A save cut short at any of its file operations (the child saving is killed as a power cut would
// end it there): the slot's main file is the old save or the new one, whole, and loads; the slot
// shows its own thumbnail or none; the next start leaves no temporary file. And the files a save
// creates are new ones, never written through a link.
#include <fcntl.h>
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>

#include "platform/headless/driver.h"
#include "save/game_save.h"
#include "save/save_file.h"
#include "screens/save_slots.h"
#include "script/cmd_system.h"
#include "script/scr_load.h"
#include "tests/save/game_save_folder_fixture.h"
#include "tests/save/game_save_stage_fixture.h"
#include "tests/support/screen_picture_writer.h"

namespace zor_test {
namespace {

bool FileOperation(long nr) {
  switch (nr) {
    case SYS_write: case SYS_pwrite64: case SYS_fsync: case SYS_fdatasync: case SYS_rename: case SYS_renameat:
    case SYS_renameat2: case SYS_openat: case SYS_unlink: case SYS_unlinkat: case SYS_close:
      return true;
    default:
      return false;
  }
}

// Forks a child that stops for its tracer and then saves; returns once it has stopped. *traced
// is false when the child could not be traced (it has ended).
pid_t StartTracedSave(int slot, const std::vector<uint8_t>& pixels, bool* traced) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    raise(SIGSTOP);
    _exit(SaveGame(slot, pixels.data(), 560, 315) == 1 ? 0 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  *traced = !WIFEXITED(status);
  return pid;
}

// Runs the save in a traced child and kills it at the entry of its n-th file operation. True
// when the child was killed; false when it finished first (n was past its last operation).
bool SaveKilledAt(int n, int slot, const std::vector<uint8_t>& pixels, bool* traced) {
  const pid_t pid = StartTracedSave(slot, pixels, traced);
  if (!*traced) return false;
  int status = 0;
  int seen = 0;
  bool entry = true;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) return false;
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != SIGTRAP) continue;
    if (entry) {
      user_regs_struct regs{};
      ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
      if (FileOperation(static_cast<long>(regs.orig_rax)) && ++seen == n) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        return true;
      }
    }
    entry = !entry;
  }
}

struct OpenCall {
  std::string path;
  long flags;
};

std::string PeekString(pid_t pid, unsigned long long at) {
  std::string s;
  for (;;) {
    errno = 0;
    const long word = ptrace(PTRACE_PEEKDATA, pid, reinterpret_cast<void*>(at + s.size()), nullptr);
    if (errno != 0) return s;
    for (size_t i = 0; i < sizeof word; ++i) {
      const char c = static_cast<char>(static_cast<unsigned long>(word) >> (8 * i));
      if (c == '\0') return s;
      s += c;
    }
    if (s.size() > 4096) return s;
  }
}

// Runs the save in a traced child to its end and returns every openat it made, with its flags.
std::vector<OpenCall> SaveOpens(int slot, const std::vector<uint8_t>& pixels, bool* traced) {
  std::vector<OpenCall> opens;
  const pid_t pid = StartTracedSave(slot, pixels, traced);
  if (!*traced) return opens;
  int status = 0;
  bool entry = true;
  for (;;) {
    ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
    waitpid(pid, &status, 0);
    if (WIFEXITED(status) || WIFSIGNALED(status)) break;
    if (!WIFSTOPPED(status) || WSTOPSIG(status) != SIGTRAP) continue;
    if (entry) {
      user_regs_struct regs{};
      ptrace(PTRACE_GETREGS, pid, nullptr, &regs);
      if (regs.orig_rax == SYS_openat) opens.push_back({PeekString(pid, regs.rsi), static_cast<long>(regs.rdx)});
      if (regs.orig_rax == SYS_open) opens.push_back({PeekString(pid, regs.rdi), static_cast<long>(regs.rsi)});
    }
    entry = !entry;
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return opens;
}

std::set<std::string> Names(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class KilledSave : public GameSaveFolderTest {
 protected:
  KilledSave() : GameSaveFolderTest("::START\r\na\r\nb\r\n::END\r\n") {}
  void SetUp() override {
    GameSaveFolderTest::SetUp();
    std::snprintf(g_szScriptFile, sizeof g_szScriptFile, "main");
    std::snprintf(g_szLabel, sizeof g_szLabel, "START");
    ScrLoadFile("main", "START");
  }
  // What a save of the running game with these pixels writes as its slot file.
  static std::vector<uint8_t> SlotBytes(const std::vector<uint8_t>& pixels) {
    GameSaveStage s = CaptureGameSave();
    s.thumbnailKnown = true;
    s.thumbnailPrint = ThumbnailPrint(pixels.data(), pixels.size());
    return GameSaveBytes(s);
  }
  std::vector<uint8_t> Slot() const {
    std::ifstream in(dir_.path() + "/save/file08.dat", std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  }
};

TEST_F(KilledSave, TheSlotHoldsTheOldSaveOrTheNewOneAndLoads) {
  const std::vector<uint8_t> pixels(560 * 315 * 4, 0x33);
  std::snprintf(g_szMemo, sizeof g_szMemo, "old");
  ASSERT_EQ(SaveGame(7, pixels.data(), 560, 315), 1);
  const std::vector<uint8_t> old = Slot();
  int n = 1;
  bool sawNew = false;
  for (;; ++n) {
    std::snprintf(g_szMemo, sizeof g_szMemo, "new");
    const std::vector<uint8_t> fresh = SlotBytes(pixels);
    bool traced = false;
    const bool killed = SaveKilledAt(n, 7, pixels, &traced);
    if (!traced) GTEST_SKIP() << "no process tracing here";
    const std::vector<uint8_t> now = Slot();
    EXPECT_TRUE(now == old || now == fresh) << "killed at operation " << n;
    sawNew = sawNew || now == fresh;
    ASSERT_EQ(LoadGame(7, 0), 1) << n << [] {
      std::string t;
      for (const auto& b : plat::headless::TakeBoxes()) t += b.caption + ": " + b.text + "\n";
      return t;
    }();
    EXPECT_STREQ(g_szMemo, now == old ? "old" : "new") << n;
    // The old save back in place for the next child.
    std::ofstream(dir_.path() + "/save/file08.dat", std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(old.data()), static_cast<std::streamsize>(old.size()));
    if (!killed) break;
    ASSERT_LT(n, 200);
  }
  EXPECT_GT(n, 3);  // the save went through several operations before it finished
  EXPECT_TRUE(sawNew);
  EXPECT_TRUE(plat::headless::TakeBoxes().empty());
}

// After a kill anywhere in a save, the slot shows its own thumbnail or none, and the next start
// leaves nothing of the save's temporary files in the folder.
TEST_F(KilledSave, TheSlotShowsItsOwnThumbnailAndStartUpLeavesNoDebris) {
  namespace fs = std::filesystem;
  const std::vector<uint8_t> oldPixels(560 * 315 * 4, 0x33), newPixels(560 * 315 * 4, 0x44);
  std::snprintf(g_szMemo, sizeof g_szMemo, "old");
  ASSERT_EQ(SaveGame(7, oldPixels.data(), 560, 315), 1);
  const std::vector<uint8_t> old = Slot();
  const fs::path save = dir_.path() + "/save";
  const std::set<std::string> saved = Names(save);
  std::snprintf(g_szMemo, sizeof g_szMemo, "new");
  int n = 1;
  for (;; ++n) {
    bool traced = false;
    const bool killed = SaveKilledAt(n, 7, newPixels, &traced);
    if (!traced) GTEST_SKIP() << "no process tracing here";
    plat::InvalidatePathCache();
    const bool slotIsOld = Slot() == old;
    std::vector<uint8_t> shown(kThumbBytes, 0);
    const size_t got = ReadThumbnail(7, shown.data(), shown.size());
    if (got != 0) {
      EXPECT_EQ(shown, slotIsOld ? oldPixels : newPixels) << "killed at operation " << n;
    }
    RemoveSaveTemporaries();
    EXPECT_EQ(Names(save), saved) << "killed at operation " << n;
    // Both files of the old save back in place for the next child.
    WriteFileBytes((save / "file08.dat").string(), old);
    WriteFileBytes((save / "file08c.dat").string(), oldPixels);
    plat::InvalidatePathCache();
    if (!killed) break;
    ASSERT_LT(n, 200);
  }
  EXPECT_GT(n, 3);
}

// Every file the save creates under save\ is a new one made exclusively and never through a link,
// whatever its name; links planted at the names older writers used are left as they are.
TEST_F(KilledSave, ASlotSaveCreatesItsFilesExclusivelyAndNeverThroughALink) {
  namespace fs = std::filesystem;
  const fs::path save = dir_.path() + "/save";
  const fs::path victim = fs::path(dir_.path()) / "victim.txt";
  std::ofstream(victim) << "mine";
  for (const char* name : {"file08.dat.new", "file08c.dat.new", "file08.dat.tmp", "file08c.dat.tmp"})
    fs::create_symlink(victim, save / name);
  const std::vector<uint8_t> pixels(560 * 315 * 4, 0x55);
  bool traced = false;
  const std::vector<OpenCall> opens = SaveOpens(7, pixels, &traced);
  if (!traced) GTEST_SKIP() << "no process tracing here";
  int created = 0;
  for (const OpenCall& o : opens) {
    if (!(o.flags & O_CREAT)) continue;
    ++created;
    EXPECT_TRUE((o.flags & O_EXCL) && (o.flags & O_NOFOLLOW)) << o.path << " opened with flags " << std::hex << o.flags;
    EXPECT_FALSE(o.flags & O_TRUNC) << o.path;
  }
  EXPECT_GE(created, 2);  // the thumbnail and the slot file at least
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
  plat::InvalidatePathCache();
  for (const char* name : {"file08.dat", "file08c.dat"})
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(save / name))) << name;
  for (const char* name : {"file08.dat.new", "file08c.dat.new", "file08.dat.tmp", "file08c.dat.tmp"})
    EXPECT_TRUE(fs::is_symlink(save / name)) << name;
  std::vector<uint8_t> shown(kThumbBytes, 0);
  EXPECT_EQ(ReadThumbnail(7, shown.data(), shown.size()), kThumbBytes);
  EXPECT_EQ(shown, pixels);
}

}  // namespace
}  // namespace zor_test
