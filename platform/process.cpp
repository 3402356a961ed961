#include "platform/process.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "platform/backend.h"
#include "platform/cp932.h"

namespace plat {

namespace {
std::mutex g_mutex;
std::string g_argv0;
std::string g_exeOverride;
std::string g_lockOverride;
int g_cpuOverride = 0;
int g_lockFd = -1;

std::string Absolute(const std::string& p) {
  if (p.empty() || p[0] == '/') return p;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof cwd)) return p;
  std::string out = cwd;
  std::string rest = p;
  while (rest.compare(0, 2, "./") == 0) rest.erase(0, 2);
  return out + "/" + rest;
}
}  // namespace

void SetArgv0(const char* argv0) {
  std::lock_guard<std::mutex> lk(g_mutex);
  // Only a path names the folder; a bare name was found on PATH and says nothing about it.
  std::string a = argv0 ? argv0 : "";
  g_argv0 = a.find('/') != std::string::npos ? Absolute(a) : std::string();
}

std::string ExecutablePath() {
  std::lock_guard<std::mutex> lk(g_mutex);
  if (!g_exeOverride.empty()) return g_exeOverride;
  if (!g_argv0.empty()) return g_argv0;
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "zor";
  return std::string(buf, static_cast<size_t>(n));
}

std::string ExecutablePathCp932() {
  std::string p = Utf8ToCp932(ExecutablePath());
  for (char& c : p)
    if (c == '/') c = '\\';  // after conversion '/' is always a character of its own
  return p;
}

std::string InstanceLockPath(const char* name) {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string base = name ? name : "zor";
  // The lock is per user, like a session's named mutex: in the shared /tmp the file name carries
  // the user id, so no other user can hold it and keep the game from starting.
  if (dir && *dir) return std::string(dir) + "/" + base + ".lock";
  return "/tmp/" + base + "-" + std::to_string(getuid()) + ".lock";
}

bool AcquireInstanceLock(const char* name) {
  std::lock_guard<std::mutex> lk(g_mutex);
  if (g_lockFd >= 0) return true;
  std::string path = InstanceLockPath(name);
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return true;  // no place for a lock: do not keep the game from starting
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    close(fd);
    return false;
  }
  g_lockFd = fd;
  return true;
}

void ReleaseInstanceLock() {
  std::lock_guard<std::mutex> lk(g_mutex);
  if (g_lockFd >= 0) close(g_lockFd);  // closing drops the flock
  g_lockFd = -1;
}

const char* InstanceLockName(const char* programName) {
  std::lock_guard<std::mutex> lk(g_mutex);
  return g_lockOverride.empty() ? programName : g_lockOverride.c_str();
}

int ProbeCpuClass() {
  {
    std::lock_guard<std::mutex> lk(g_mutex);
    if (g_cpuOverride) return g_cpuOverride;
  }
#if defined(__i386__) || defined(__x86_64__)
  unsigned a, b, c, d;
  if (!__get_cpuid(1, &a, &b, &c, &d)) return 1;
  if (!(d & (1u << 23))) return 2;
  return (d & (1u << 15)) ? 4 : 3;
#else
  return 1;
#endif
}

namespace headless {
void SetExePath(const std::string& hostPath) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_exeOverride = hostPath;
}
void SetInstanceLockName(const std::string& name) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_lockOverride = name;
}
void SetCpuClass(int cpuClass) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_cpuOverride = cpuClass;
}
void ResetProcessCore() {
  SetExePath("");
  SetInstanceLockName("");
  SetCpuClass(0);
  ReleaseInstanceLock();
}
}  // namespace headless

}  // namespace plat
