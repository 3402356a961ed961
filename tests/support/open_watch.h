#pragma once
// Watches a folder (not its sub-folders) for files opened or read in it, by this process or any
// other, through inotify: what a test of names that must not lead out of a folder checks.
#include <sys/inotify.h>
#include <unistd.h>

#include <set>
#include <string>

namespace zor_test {

class OpenWatch {
 public:
  explicit OpenWatch(const std::string& folder) {
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ >= 0 && inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS) < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~OpenWatch() {
    if (fd_ >= 0) close(fd_);
  }
  OpenWatch(const OpenWatch&) = delete;
  OpenWatch& operator=(const OpenWatch&) = delete;
  bool Ready() const { return fd_ >= 0; }
  // The names of the files opened or read since the last call (folders left out).
  std::set<std::string> Opened() {
    std::set<std::string> out;
    alignas(inotify_event) char buf[8192];
    for (ssize_t n; (n = read(fd_, buf, sizeof buf)) > 0;) {
      for (char* p = buf; p < buf + n;) {
        auto* e = reinterpret_cast<inotify_event*>(p);
        if (e->len > 0 && !(e->mask & IN_ISDIR)) out.insert(e->name);
        p += sizeof(inotify_event) + e->len;
      }
    }
    return out;
  }

 private:
  int fd_ = -1;
};

}  // namespace zor_test
