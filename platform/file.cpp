/*
 * Turns program paths into host paths and does the file work on them with POSIX calls. ResolvePath
 * matches each component against folder listings cached in g_listings under g_cacheMutex.
 * Functions that create, rename or delete an entry then forget its folder's listing, or later
 * lookups would go by old names. WriteFileAtomic builds a save in a temporary file and renames it
 * into place, and RemoveStaleTempFiles clears away those left behind. File holds one descriptor
 * and keeps its own position, reading and writing at explicit offsets.
 */
#include "platform/file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <ctime>
#include <map>
#include <mutex>

#include "platform/cp932.h"
#include "platform/drives.h"
#include "platform/fault.h"

namespace plat {

namespace {

std::mutex g_cacheMutex;
std::map<std::string, std::vector<std::string>> g_listings;  // host folder -> UTF-8 names

bool EqualFoldAscii(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;  // UTF-8 multibyte never folds
  return true;
}

// The caller holds g_cacheMutex and must not use the reference after releasing it, since another
// thread may erase the entry. An empty name stands for the working folder. A folder that cannot be
// opened is cached as empty.
const std::vector<std::string>& Listing(const std::string& dir) {
  auto it = g_listings.find(dir);
  if (it != g_listings.end()) return it->second;
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.empty() ? "." : dir.c_str())) {
    while (dirent* e = readdir(d)) {
      if (std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
      names.emplace_back(e->d_name);
    }
    closedir(d);
  }
  return g_listings.emplace(dir, std::move(names)).first->second;
}

void ForgetFolderOf(const std::string& host) {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  size_t slash = host.rfind('/');
  // The key must be spelt as ResolvePath spells it: "data/x" forgets "data", "/x" forgets "/", and
  // "x" forgets the empty key of the working folder.
  g_listings.erase(slash == std::string::npos ? std::string() : host.substr(0, slash == 0 ? 1 : slash));
}

}  // namespace

std::string ResolvePath(const char* path) {
  // Every byte of a name must convert: dropping the ones that do not would turn ".<0xFF>." into
  // "..", and a name checked as staying inside its folder would then lead out of it.
  std::string utf8;
  if (!Cp932ToUtf8Strict(path ? path : "", &utf8)) return std::string();
  // A drive letter of a disc drive stands for its mount folder.
  std::string driveHost;
  // The separator after the colon may now be doubled, which does no harm because empty parts are
  // skipped below. A letter with no mount folder stays an ordinary component.
  if (utf8.size() >= 2 && utf8[1] == ':' && DriveHostFolder(utf8[0], &driveHost)) utf8 = driveHost + "/" + utf8.substr(2);
  // Split on separators; the CP932 trail byte 0x5C has become part of a UTF-8 sequence by now.
  std::vector<std::string> parts;
  bool absolute = !utf8.empty() && (utf8[0] == '/' || utf8[0] == '\\');
  std::string cur;
  for (char c : utf8) {
    if (c == '\\' || c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);

  std::string host = absolute ? "/" : "";
  // Held over the whole walk because names refers into the cache.
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& want = parts[i];
    std::string name = want;
    // Listings leave out "." and "..", so these are passed on as they are.
    if (want != "." && want != "..") {
      // Here host is empty or ends in a slash, which is cut off to form the key: "data/" becomes
      // "data", while "/" stays.
      const std::string dir = host.empty() ? std::string() : (host.size() > 1 ? host.substr(0, host.size() - 1) : host);
      const auto& names = Listing(dir);
      bool exact = false;
      // The exact name is looked for first, so "Save.dat" and "save.dat" can both be reached on a
      // disk that holds both.
      for (const auto& n : names)
        if (n == want) { exact = true; break; }
      if (!exact)
        for (const auto& n : names)
          if (EqualFoldAscii(n, want)) { name = n; break; }
    }
    // The spelling found on disk leads the next lookup: "DATA\A.TXT" can become "data/", then
    // "a.txt" from the listing of "data".
    host += name;
    if (i + 1 < parts.size()) host += '/';
  }
  // Null or an empty path means the working folder; only a failed conversion returns an empty
  // string.
  if (host.empty()) host = ".";
  return host;
}

void InvalidatePathCache() {
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  g_listings.clear();
}

bool FileExists(const char* path) {
  struct stat st;
  return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool DirectoryExists(const char* path) {
  struct stat st;
  return stat(ResolvePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool CreateDirectory(const char* path) {
  if (FaultActive(Fault::kFileWrite)) return false;
  std::string host = ResolvePath(path);
  // EEXIST is let through because the folder may be there already; the stat below turns down a
  // file of the same name.
  if (mkdir(host.c_str(), 0755) != 0 && errno != EEXIST) return false;
  ForgetFolderOf(host);
  struct stat st;
  return stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool DeleteFile(const char* path) {
  std::string host = ResolvePath(path);
  bool ok = unlink(host.c_str()) == 0;
  ForgetFolderOf(host);
  return ok;
}

bool RenameFile(const char* from, const char* to) {
  if (FaultActive(Fault::kFileWrite)) return false;
  std::string hostFrom = ResolvePath(from);
  std::string hostTo = ResolvePath(to);
  bool ok = rename(hostFrom.c_str(), hostTo.c_str()) == 0;
  // Source and target may lie in different folders, so both listings are forgotten.
  ForgetFolderOf(hostFrom);
  ForgetFolderOf(hostTo);
  return ok;
}

std::vector<std::string> ListDirectory(const char* path) {
  std::string host = ResolvePath(path);
  std::vector<std::string> out;
  // Without this, a name that failed to convert would list the working folder, which is what
  // Listing takes an empty name for.
  if (host.empty()) return out;
  std::lock_guard<std::mutex> lock(g_cacheMutex);
  for (const auto& n : Listing(host)) out.push_back(Utf8ToCp932(n));
  return out;
}

bool ReadWholeFile(const char* path, std::vector<uint8_t>* out, size_t maxSize) {
  File f;
  if (!f.Open(path)) return false;
  int64_t size = f.Size();
  // Checked before the buffer grows, so an oversized file costs no memory.
  if (size < 0 || static_cast<uint64_t>(size) > maxSize) return false;
  out->resize(static_cast<size_t>(size));
  // A file that shrank after Size gives a short read and so false; out has been resized by then
  // and its contents are not to be used.
  return f.ReadAt(0, out->data(), out->size()) == size;
}

namespace {

// CreateTempBeside and IsTempName share these three constants, so that cleaning up recognises
// exactly the names that saving makes.
constexpr char kTempMark[] = ".tmp-";
constexpr int kTempLetters = 8;
constexpr char kTempAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";

// A new temporary file beside host, created exclusively (never an existing file, and never
// through a link); -1 when none can be made.
int CreateTempBeside(const std::string& host, std::string* tmp) {
  static std::atomic<uint64_t> counter{0};
  for (int attempt = 0; attempt < 64; ++attempt) {
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    // splitmix64 over the process, a counter and the time: names differ across processes and calls.
    uint64_t z = (static_cast<uint64_t>(getpid()) << 40) ^ (counter.fetch_add(1) << 20) ^
                 static_cast<uint64_t>(ts.tv_nsec) ^ (static_cast<uint64_t>(ts.tv_sec) << 30);
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    std::string name = host + kTempMark;
    // Takes eight base-36 digits from the mixed number, lowest first.
    for (int i = 0; i < kTempLetters; ++i, z /= 36) name += kTempAlphabet[z % 36];
    int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      *tmp = name;
      return fd;
    }
    // Only a name already taken is worth another try; a missing folder or a full disk would fail
    // each time.
    if (errno != EEXIST) return -1;
  }
  return -1;
}

bool IsTempName(const std::string& name) {
  // sizeof counts the terminator, hence the - 1: 5 for the mark and 8 letters make 13. A name must
  // be longer than that, so there is always a target name before the mark.
  const size_t tail = sizeof kTempMark - 1 + kTempLetters;
  if (name.size() <= tail || name.compare(name.size() - tail, sizeof kTempMark - 1, kTempMark) != 0) return false;
  for (size_t i = name.size() - kTempLetters; i < name.size(); ++i)
    if (!std::strchr(kTempAlphabet, name[i]) || name[i] == '\0') return false;
  return true;
}

}  // namespace

// Call it while no save is running in the folder: a temporary file still being written has the
// same form of name and would be removed too.
void RemoveStaleTempFiles(const char* folder) {
  const std::string host = ResolvePath(folder);
  if (host.empty()) return;
  std::vector<std::string> names;
  {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    // Read afresh, because files left by another process may not be in the cached listing. The
    // names are copied so that the deleting runs without the lock.
    g_listings.erase(host);
    names = Listing(host);
  }
  bool removed = false;
  for (const std::string& n : names) {
    if (!IsTempName(n)) continue;
    const std::string p = host + "/" + n;
    struct stat st;
    // lstat looks at the link itself where stat would follow it to its target.
    if (lstat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(p.c_str()) == 0) removed = true;
  }
  if (removed) {
    std::lock_guard<std::mutex> lock(g_cacheMutex);
    g_listings.erase(host);
  }
}

bool DeleteRegularFile(const char* path) {
  const std::string host = ResolvePath(path);
  struct stat st;
  const bool ok = lstat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && unlink(host.c_str()) == 0;
  ForgetFolderOf(host);
  return ok;
}

bool WriteFileAtomic(const char* path, const void* data, size_t size) {
  if (FaultActive(Fault::kFileWrite)) return false;
  std::string host = ResolvePath(path);
  if (host.empty()) return false;
  std::string tmp;
  int fd = CreateTempBeside(host, &tmp);
  if (fd < 0) return false;
  const char* p = static_cast<const char*>(data);
  size_t left = size;
  bool ok = true;
  while (left > 0) {
    // write may take only part of the data, so the loop goes on from where it stopped; a call
    // interrupted by a signal is repeated.
    ssize_t w = write(fd, p, left);
    if (w < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    p += w;
    left -= static_cast<size_t>(w);
  }
  // The data must be on disk before the rename, or a crash could leave the target's name on an
  // incomplete file. close can report a late write error, so it counts as well.
  if (ok && fsync(fd) != 0) ok = false;
  if (close(fd) != 0) ok = false;
  if (ok && rename(tmp.c_str(), host.c_str()) != 0) ok = false;
  // The target has not been touched on this path; only the temporary file has to go.
  if (!ok) unlink(tmp.c_str());
  if (ok) {
    // The rename itself reaches the disk only with its folder: without this a crash right after
    // a save could bring back the old file.
    size_t slash = host.rfind('/');
    std::string dir = slash == std::string::npos ? "." : (slash == 0 ? "/" : host.substr(0, slash));
    int dfd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A failure here does not change the result, as the new file is already in place.
    if (dfd >= 0) {
      fsync(dfd);
      close(dfd);
    }
  }
  ForgetFolderOf(host);
  return ok;
}

namespace {
LocalTime FromTime(time_t t) {
  struct tm tm;
  localtime_r(&t, &tm);
  // struct tm counts years from 1900 and months from 0; the weekday is 0 for Sunday.
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_wday};
}
}  // namespace

bool GetFileModifiedTime(const char* path, LocalTime* out) {
  struct stat st;
  if (stat(ResolvePath(path).c_str(), &st) != 0) return false;
  *out = FromTime(st.st_mtime);
  return true;
}

LocalTime Now() { return FromTime(time(nullptr)); }

File::~File() { Close(); }

bool File::Open(const char* path, Mode mode) {
  // Whatever was open is closed first, so a failed Open leaves the object closed.
  Close();
  if (mode == kRead ? FaultActive(Fault::kFileOpen) : FaultActive(Fault::kFileWrite)) return false;
  std::string host = ResolvePath(path);
  int flags = O_CLOEXEC;
  if (mode == kRead) flags |= O_RDONLY;
  if (mode == kReadWrite) flags |= O_RDWR;
  // A link planted at the name would have its target written: a created file is never reached
  // through one.
  if (mode == kCreate) flags |= O_RDWR | O_CREAT | O_TRUNC | O_NOFOLLOW;
  fd_ = open(host.c_str(), flags, 0644);
  if (fd_ >= 0) {
    struct stat st;
    // open succeeds on a folder for reading, so folders are turned away here.
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
      close(fd_);
      fd_ = -1;
    }
  }
  pos_ = 0;
  if (mode == kCreate) ForgetFolderOf(host);
  return fd_ >= 0;
}

void File::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  pos_ = 0;
}

int64_t File::Size() const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
  return st.st_size;
}

bool File::ModifiedTime(LocalTime* local, uint64_t* stamp) const {
  struct stat st;
  if (fd_ < 0 || fstat(fd_, &st) != 0) return false;
  if (local) *local = FromTime(st.st_mtime);
  if (stamp)
    *stamp = static_cast<uint64_t>(st.st_mtim.tv_sec) * 1000000000u + static_cast<uint64_t>(st.st_mtim.tv_nsec);
  return true;
}

int64_t File::ReadAt(int64_t offset, void* buf, size_t n) const {
  if (fd_ < 0 || offset < 0) return -1;
  if (FaultActive(Fault::kFileRead)) return -1;
  size_t done = 0;
  while (done < n) {
    // pread leaves the descriptor's own offset alone, which is what lets several threads read
    // through one object.
    ssize_t r = pread(fd_, static_cast<char*>(buf) + done, n - done, offset + static_cast<int64_t>(done));
    if (r < 0) {
      if (errno == EINTR) continue;
      // An error gives -1 even if earlier rounds had already filled part of buf.
      return -1;
    }
    // End of file: 20 bytes asked for at offset 90 of a 100-byte file return 10.
    if (r == 0) break;
    done += static_cast<size_t>(r);
  }
  return static_cast<int64_t>(done);
}

int64_t File::Read(void* buf, size_t n) {
  int64_t r = ReadAt(pos_, buf, n);
  // An error or the end of the file leaves the position where it was.
  if (r > 0) pos_ += r;
  return r;
}

bool File::Seek(int64_t pos) {
  if (fd_ < 0 || pos < 0) return false;
  // The end of the file is not checked; a read from beyond it returns 0.
  pos_ = pos;
  return true;
}

bool File::Write(const void* buf, size_t n) {
  if (fd_ < 0) return false;
  if (FaultActive(Fault::kFileWrite)) return false;
  size_t done = 0;
  while (done < n) {
    ssize_t w = pwrite(fd_, static_cast<const char*>(buf) + done, n - done, pos_ + static_cast<int64_t>(done));
    if (w < 0) {
      if (errno == EINTR) continue;
      // The position stays put though some bytes may have been written, so a repeated call writes
      // over the same range.
      return false;
    }
    done += static_cast<size_t>(w);
  }
  pos_ += static_cast<int64_t>(n);
  return true;
}

bool File::Sync() { return fd_ >= 0 && fsync(fd_) == 0; }

}  // namespace plat
