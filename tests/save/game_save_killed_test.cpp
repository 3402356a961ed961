// A save cut short at any of its file operations (the child saving is killed as a power cut would
// end it there): the slot's main file is the old save or the new one, whole, and loads.
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/syscall.h>
#include <sys/user.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/headless/driver.h"
#include "save/game_save.h"
#include "script/cmd_system.h"
#include "script/scr_load.h"
#include "tests/save/game_save_folder_fixture.h"
#include "tests/save/game_save_stage_fixture.h"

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

// Runs the save in a traced child and kills it at the entry of its n-th file operation. True
// when the child was killed; false when it finished first (n was past its last operation).
bool SaveKilledAt(int n, int slot, const std::vector<uint8_t>& pixels, bool* traced) {
  const pid_t pid = fork();
  if (pid == 0) {
    if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) _exit(3);
    raise(SIGSTOP);
    _exit(SaveGame(slot, pixels.data(), 560, 315) == 1 ? 0 : 4);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  if (WIFEXITED(status)) {
    *traced = false;
    return false;
  }
  *traced = true;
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

}  // namespace
}  // namespace zor_test
