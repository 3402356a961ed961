/*
 * Finds a picture file by name and returns its bytes in a malloc block that the caller frees.
 * ReadGrpFileCmp asks for a loose file, then the archive member, then the packed member, and moves
 * on only while a source answers kAbsent, so an unreadable loose file hides a good member.
 * GrpLoadBmp converts such a block and frees it.
 */
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/globals.h"
#include "gfx/CArc.h"
#include "gfx/GrpFile.h"
#include "gfx/HuffDecode.h"
#include "platform/cp932.h"
#include "platform/file.h"

namespace {

// Each source answers kAbsent (try the next), or a block, or kFailed: the file or member exists
// but cannot be read whole, and the search ends there.
uint8_t* const kAbsent = nullptr;
// A marker, not memory: it must not be read or freed, and ReadGrpFileCmp turns it into null before
// returning.
uint8_t* const kFailed = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(1));

// Zero is refused too, so an empty file counts as failed rather than absent and ends the search.
bool Fits(int64_t n) { return n > 0 && static_cast<uint64_t>(n) <= WorkBuffer::kMaxSize; }

uint8_t* ReadLooseBlock(const std::string& path, size_t* size) {
  plat::File f;
  if (!f.Open(path.c_str(), plat::File::kRead)) return kAbsent;
  const int64_t n = f.Size();
  if (!Fits(n)) return kFailed;
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
  if (!block || f.ReadAt(0, block, static_cast<size_t>(n)) != n) {
    std::free(block);
    return kFailed;
  }
  *size = static_cast<size_t>(n);
  return block;
}

uint8_t* ReadMemberBlock(const char* name, size_t* size) {
  const int64_t n = g_pGrpArc ? g_pGrpArc->GetSize(name) : -1;
  if (n < 0) return kAbsent;
  if (!Fits(n)) return kFailed;
  auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(n)));
  if (!block || g_pGrpArc->Read(name, block, static_cast<size_t>(n)) != n) {
    std::free(block);
    return kFailed;
  }
  *size = static_cast<size_t>(n);
  return block;
}

// The packed member of the same stem with ".cmp", read into work buffer B and unpacked into a
// block of its own size.
uint8_t* ReadPackedBlock(const char* name, size_t* size) {
  std::string stem(name);
  // The dot is looked for only after the last separator, so a dot in a folder name does not cut
  // the path: "ev.01\bg" becomes "ev.01\bg.cmp", not "ev.cmp".
  const char* sep = plat::FindLastSeparator(name);
  const char* dot = std::strrchr(sep ? sep : name, '.');
  if (dot) stem.resize(static_cast<size_t>(dot - name));
  stem += ".cmp";
  const int64_t n = g_pGrpArc ? g_pGrpArc->GetSize(stem.c_str()) : -1;
  if (n < 0) return kAbsent;
  if (!Fits(n)) return kFailed;
  uint8_t* packed = g_WorkBufB.Reserve(static_cast<size_t>(n));
  if (!packed || g_pGrpArc->Read(stem.c_str(), packed, g_WorkBufB.size()) != n) return kFailed;
  const uint32_t unpacked = HuffUnpackedSize(packed, static_cast<size_t>(n));
  if (!Fits(unpacked)) return kFailed;
  auto* block = static_cast<uint8_t*>(std::malloc(unpacked));
  // HuffDecode returns 0 on failure and unpacked cannot be 0 after Fits, so this one comparison
  // catches a failed decode.
  if (!block || HuffDecode(packed, static_cast<size_t>(n), block, unpacked) != unpacked) {
    std::free(block);
    return kFailed;
  }
  *size = unpacked;
  return block;
}

}  // namespace

uint8_t* ReadGrpFileCmp(const char* name, size_t* size) {
  size_t got = 0;
  uint8_t* block = ReadLooseBlock(std::string(g_szBaseDir) + "\\grp\\" + name, &got);
  if (block == kAbsent) block = ReadMemberBlock(name, &got);
  if (block == kAbsent) block = ReadPackedBlock(name, &got);
  if (block == kFailed) block = nullptr;
  if (size) *size = block ? got : 0;
  return block;
}

int GrpLoadBmp(const char* name, CBuffer* dst) {
  size_t size = 0;
  uint8_t* file = ReadGrpFileCmp(name, &size);
  if (!file) return 0;
  int result = GrpLoadBmpFromMemory(file, size, dst);
  std::free(file);
  return result;
}
