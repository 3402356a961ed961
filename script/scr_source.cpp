// Where script text comes from: a loose plain file, else a loose packed file, else a packed
// member of the script archive.
#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "gfx/HuffDecode.h"
#include "gfx/resource_file.h"
#include "platform/file.h"
#include "script/scr_load.h"
#include "script/scr_message.h"

namespace {

bool ReadPlain(const char* file, size_t* len) {
  char path[1024];
  std::snprintf(path, sizeof path, "%s\\txt\\%s.TXT", g_szBaseDir, file);
  plat::File f;
  if (!f.Open(path)) return false;
  int64_t n = f.Size();
  // One byte more than the file: the text is terminated at its length.
  if (n < 0 || static_cast<uint64_t>(n) + 1 > WorkBuffer::kMaxSize) return false;
  uint8_t* dst = g_WorkBufB.Reserve(static_cast<size_t>(n) + 1);
  if (!dst || f.ReadAt(0, dst, static_cast<size_t>(n)) != n) return false;
  dst[n] = 0;
  *len = static_cast<size_t>(n);
  return true;
}

// 1 read, 0 no such source, -1 a source that does not unpack.
int ReadPacked(const char* file, size_t* len) {
  char path[1024], member[300];
  std::snprintf(path, sizeof path, "%s\\SCR\\%s.scr", g_szBaseDir, file);
  std::snprintf(member, sizeof member, "%s.SCR", file);
  int64_t size = ReadResourceFile(path, g_pScrArc, member, &g_WorkBufA);
  if (size < 0) return 0;
  const uint8_t* packed = g_WorkBufA.data();
  uint32_t n = HuffUnpackedSize(packed, static_cast<size_t>(size));
  if (size >= 4 && n == 0) {  // an empty script
    g_WorkBufB.Reserve(1)[0] = 0;
    *len = 0;
    return 1;
  }
  if (n == 0 || static_cast<uint64_t>(n) + 1 > WorkBuffer::kMaxSize) return -1;
  uint8_t* out = g_WorkBufB.Reserve(static_cast<size_t>(n) + 1);
  if (!out || HuffDecode(packed, static_cast<size_t>(size), out, n) != n) return -1;
  out[n] = 0;
  *len = n;
  return 1;
}

}  // namespace

int ScrReadSource(const char* file, size_t* len) {
  if (ReadPlain(file, len)) return 1;
  int r = ReadPacked(file, len);
  if (r < 0) {
    // The system has no word for a packed script that does not unpack; it is reported, and the
    // caller goes on as for a missing file.
    ScrMessage(kScrCapError, "「 %s 」スクリプトファイルが壊れています。", file);
  }
  return r;
}
