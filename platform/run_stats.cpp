#include "platform/run_stats.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"

namespace plat {

namespace {

std::atomic<int64_t> g_presents{0};
std::atomic<DWORD> g_start{0};
// The file and its temporary name, fixed before g_ready lets the signal handler write: it may run
// on any thread at any moment, so writing uses only calls that are safe there.
char g_path[4096];
char g_temp[4096 + 8];
std::atomic<bool> g_ready{false};

// Appends v in decimal at *at, within end.
void PutNumber(char** at, char* end, int64_t v) {
  char digits[24];
  int n = 0;
  uint64_t u = v < 0 ? 0 : static_cast<uint64_t>(v);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u && n < 24);
  while (n > 0 && *at < end) *(*at)++ = digits[--n];
}

void PutText(char** at, char* end, const char* s) {
  while (*s && *at < end) *(*at)++ = *s++;
}

// Written under a temporary name and renamed, so that a reader never sees half a file.
void WriteNow() {
  if (!g_ready.load()) return;
  char buf[128];
  char *at = buf, *end = buf + sizeof buf;
  PutText(&at, end, "presents ");
  PutNumber(&at, end, g_presents.load());
  PutText(&at, end, "\nms ");
  PutNumber(&at, end, static_cast<DWORD>(GetTickCount() - g_start.load()));
  PutText(&at, end, "\n");
  const int fd = open(g_temp, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const ssize_t wrote = write(fd, buf, static_cast<size_t>(at - buf));
  close(fd);
  if (wrote == at - buf) rename(g_temp, g_path);
}

void OnSignal(int) {
  const int saved = errno;
  WriteNow();
  errno = saved;
}

}  // namespace

void CountPresent() { g_presents.fetch_add(1, std::memory_order_relaxed); }
int64_t PresentsCounted() { return g_presents.load(); }
void ResetPresentsCounted() { g_presents.store(0); }

bool ConfigureRunStats() {
  g_start.store(GetTickCount());
  const char* path = std::getenv("ZOR_STATS");
  if (!path) return true;
  // The handler comes first and writes nothing until the file is known: once the file exists, a
  // signal can no longer end the process.
  struct sigaction sa;
  std::memset(&sa, 0, sizeof sa);
  sa.sa_handler = OnSignal;
  sa.sa_flags = SA_RESTART;
  sigemptyset(&sa.sa_mask);
  sigaction(SIGUSR1, &sa, nullptr);
  const size_t n = std::strlen(path);
  const int fd = n > 0 && n < sizeof g_path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644) : -1;
  if (fd < 0) {
    std::fprintf(stderr, "ZOR_STATS: cannot write %s\n", path);
    return false;
  }
  close(fd);
  std::memcpy(g_path, path, n + 1);
  std::snprintf(g_temp, sizeof g_temp, "%s.tmp", path);
  g_ready.store(true);
  return true;
}

void WriteRunStats() { WriteNow(); }

}  // namespace plat
