/*
 * Finds the size of the data, reserves that much in the caller's buffer and then reads into it,
 * from the loose file or the archive.
 */
#include "gfx/resource_file.h"

#include "gfx/CArc.h"
#include "platform/file.h"

int64_t ReadResourceFile(const char* loosePath, CArc* arc, const char* name, WorkBuffer* buf) {
  if (!buf) return -1;
  plat::File f;
  if (loosePath && f.Open(loosePath, plat::File::kRead)) {
    int64_t size = f.Size();
    if (size < 0 || static_cast<uint64_t>(size) > WorkBuffer::kMaxSize) return -1;
    uint8_t* p = buf->Reserve(static_cast<size_t>(size));
    if (!p) return -1;
    // A short read is a failure, and once the loose file has opened, the archive is not tried.
    return f.ReadAt(0, p, static_cast<size_t>(size)) == size ? size : -1;
  }
  if (!arc) return -1;
  int64_t size = arc->GetSize(name);
  if (size < 0 || static_cast<uint64_t>(size) > WorkBuffer::kMaxSize) return -1;
  uint8_t* p = buf->Reserve(static_cast<size_t>(size));
  if (!p) return -1;
  return arc->Read(name, p, buf->size());
}
