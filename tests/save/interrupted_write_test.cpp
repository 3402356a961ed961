// A save interrupted between writing its temporary file and renaming it over the old one (a
// child process killed at its rename): the previous file is intact and the next save works.
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <set>

#include "tests/save/save_fixture.h"
#include "tests/support/save_writer.h"

namespace zor_test {
namespace {

// In the child: every rename ends the process at once, as a power cut would end it there.
bool KillAtRename() {
  sock_filter filter[] = {
      BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
#ifdef __NR_rename
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_rename, 3, 0),
#else
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 3, 0),
#endif
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat, 2, 0),
      BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_renameat2, 1, 0),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
  };
  sock_fprog prog{static_cast<unsigned short>(sizeof filter / sizeof filter[0]), filter};
  return prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 && prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) == 0;
}

std::set<std::string> Entries(const std::filesystem::path& dir) {
  std::set<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(dir)) out.insert(e.path().filename().string());
  return out;
}

using InterruptedWrite = SaveTest;

TEST_F(InterruptedWrite, ThePreviousFileStaysWhole) {
  struct Case {
    const char* name;
    std::function<void()> change;  // what the interrupted save would have stored
    std::function<int()> save;
  } cases[] = {
      {"system.dat", [] { g_nBgmAtten = 5; }, [] { return SaveSystemData(); }},
      {"global.dat",
       [] {
         const int32_t v = 9;
         NamedListAppend("late", g_pGlobalVars, '%', &v);
       },
       [] { return SaveGlobalVars(); }},
      {"readal.dat", [] { g_RootContext.m_nLine = 99; }, [] { return SaveReadAlready(); }},
  };
  std::snprintf(g_szScriptFile, sizeof g_szScriptFile, "START");
  std::snprintf(g_szLabel, sizeof g_szLabel, "START");
  g_szSubLabel[0] = '\0';
  g_RootContext.m_nLine = 4;
  const int32_t one = 1;
  NamedListAppend("Mode01", g_pGlobalVars, '%', &one);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(c.save(), 1);
    const std::vector<uint8_t> before = Read(c.name);
    const std::set<std::string> entries = Entries(Save());
    c.change();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (!KillAtRename()) _exit(3);
      c.save();
      _exit(0);  // not reached: the save renames
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 3) GTEST_SKIP() << "no system-call filter here";
    ASSERT_TRUE(WIFSIGNALED(status)) << status;
    EXPECT_EQ(WTERMSIG(status), SIGSYS);
    EXPECT_EQ(Read(c.name), before);
    // The child got as far as its temporary file, which is all it left.
    std::set<std::string> left = Entries(Save());
    for (const std::string& e : entries) left.erase(e);
    EXPECT_EQ(left.size(), 1u);
    // The next save replaces the file whole.
    ASSERT_EQ(c.save(), 1);
    EXPECT_NE(Read(c.name), before);
  }
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace zor_test
