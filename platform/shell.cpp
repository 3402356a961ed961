#include "platform/shell.h"

#include <limits.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "platform/backend.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/headless/driver.h"
#include "platform/process.h"

extern char** environ;

namespace plat {

namespace {

bool IsWebAddress(const std::string& t) {
  auto starts = [&t](const char* p) { return CompareNoCaseN(t.c_str(), p, std::char_traits<char>::length(p)) == 0; };
  if (!starts("http://") && !starts("https://")) return false;
  for (unsigned char c : t)
    if (c <= 0x20 || c == 0x7F) return false;  // one argument, no blanks or control bytes
  return true;
}

// The real path of a file, when it lies inside the executable's folder.
bool InsideExeFolder(const std::string& hostPath, std::string* real) {
  char buf[PATH_MAX], dir[PATH_MAX];
  if (!realpath(hostPath.c_str(), buf)) return false;
  std::string exe = ExecutablePath();
  size_t slash = exe.rfind('/');
  std::string folder = slash == std::string::npos ? "." : exe.substr(0, slash);
  if (!realpath(folder.c_str(), dir)) return false;
  std::string d = dir, p = buf;
  if (p.size() <= d.size() + 1 || p.compare(0, d.size(), d) != 0 || p[d.size()] != '/') return false;
  *real = p;
  return true;
}

}  // namespace

bool OpenExternal(const char* target) {
  if (!target || !*target) return false;
  std::string t = target;
  std::string arg;
  if (IsWebAddress(t)) {
    arg = t;
  } else if (!InsideExeFolder(ResolvePath(target), &arg)) {
    return false;
  }
  if (IsHeadless()) {
    headless::LogShell(Cp932ToUtf8(t));
    return true;
  }
  pid_t pid;
  char prog[] = "xdg-open";
  char* argv[] = {prog, arg.data(), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return false;
  // xdg-open hands the target over and returns soon; reap it so no zombie stays behind.
  std::thread([pid] {
    int status;
    waitpid(pid, &status, 0);
  }).detach();
  return true;
}

}  // namespace plat
