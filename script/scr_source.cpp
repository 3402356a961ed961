// Where script text comes from: a loose plain file, a loose packed file, or the script archive.
#include <cstdio>
#include <cstring>

#include "app/globals.h"
#include "platform/file.h"
#include "script/scr_load.h"

namespace {

// Reads a whole file into buf (grown to size + extra), false when it cannot be read whole.
bool ReadWhole(const char* path, WorkBuffer* buf, size_t extra, size_t* size) {
  plat::File f;
  if (!f.Open(path)) return false;
  int64_t n = f.Size();
  if (n < 0 || static_cast<uint64_t>(n) + extra > WorkBuffer::kMaxSize) return false;
  uint8_t* dst = buf->Reserve(static_cast<size_t>(n) + extra);
  if (!dst) return false;
  if (f.ReadAt(0, dst, static_cast<size_t>(n)) != n) return false;
  *size = static_cast<size_t>(n);
  return true;
}

bool ReadPlain(const char* file, size_t* len) {
  char path[1024];
  std::snprintf(path, sizeof path, "%s\\txt\\%s.TXT", g_szBaseDir, file);
  if (!ReadWhole(path, &g_WorkBufB, 1, len)) return false;
  g_WorkBufB.data()[*len] = 0;
  return true;
}

}  // namespace

bool ScrReadSource(const char* file, size_t* len) {
  return ReadPlain(file, len);
}
