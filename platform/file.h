#pragma once
// Files as the program names them: CP932 paths with '\' (or '/') separators, relative to the
// working folder or absolute. Every component is matched case-insensitively against the disk
// (an exact match wins), through cached directory listings, and converted to UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// Host path (UTF-8) for a program path. Components that do not exist are kept as given. A path
// with a byte that does not convert strictly gives the empty string, which names no file: every
// open, test, listing and write of such a name fails, as for a missing file.
std::string ResolvePath(const char* path);
// Forgets the cached listings (the layer does this itself after its own writes).
void InvalidatePathCache();

bool FileExists(const char* path);       // a regular file
bool DirectoryExists(const char* path);
bool CreateDirectory(const char* path);  // one level; true when it exists afterwards
bool DeleteFile(const char* path);
// Renames a file, replacing the target; false when it cannot be renamed.
bool RenameFile(const char* from, const char* to);
// Names (CP932) of the entries of a folder, without "." and "..".
std::vector<std::string> ListDirectory(const char* path);

// Reads a whole file of at most maxSize bytes (what its reader can use); false when it cannot be
// opened or read, or is larger.
bool ReadWholeFile(const char* path, std::vector<uint8_t>* out, size_t maxSize);
// Writes saved data safely: a temporary file beside the target, fsync, rename over it.
// The old file stays whole when anything fails. False on failure. The temporary file is a new
// one of a name never used before ("<name>.tmp-" and eight letters or digits), so nothing
// already at a temporary name, a link least of all, is written through.
bool WriteFileAtomic(const char* path, const void* data, size_t size);
// Removes the temporary files the safe writer left in a folder when the program ended halfway
// through a save (regular files of its naming only; links and anything else stay).
void RemoveStaleTempFiles(const char* folder);
// Deletes a file only when it is a regular file: a link or a folder of that name stays. False
// when nothing was deleted.
bool DeleteRegularFile(const char* path);

struct LocalTime {
  int year, month, day, hour, minute, second, dayOfWeek;
};
bool GetFileModifiedTime(const char* path, LocalTime* out);  // local time
LocalTime Now();                                              // local time

// An open file with a read position of its own. ReadAt never moves the position and may be
// called from several threads at once on one object.
class File {
 public:
  enum Mode { kRead, kReadWrite, kCreate };  // kCreate truncates or creates
  File() = default;
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  bool Open(const char* path, Mode mode = kRead);
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  int64_t Size() const;
  // The last write of the open file: in local time, and as a stamp that orders writes (ns).
  bool ModifiedTime(LocalTime* local, uint64_t* stamp) const;
  // Reads up to n bytes at offset; returns the count read (less at the end), -1 on error.
  int64_t ReadAt(int64_t offset, void* buf, size_t n) const;
  // Sequential read from the object's own position.
  int64_t Read(void* buf, size_t n);
  bool Seek(int64_t pos);
  int64_t Tell() const { return pos_; }
  // Writes all n bytes at the position; false unless every byte was written.
  bool Write(const void* buf, size_t n);
  bool Sync();

 private:
  int fd_ = -1;
  int64_t pos_ = 0;
};

}  // namespace plat
