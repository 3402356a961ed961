// The scene list reader over arbitrary bytes: it ends, keeps at most 255 entries and only those
// the file holds, terminates every name within 32 bytes.
#include <cstdint>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "screens/gallery_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GalleryList list;
  if (!ParseHmList(data, size, &list)) {
    if (size >= 4 || !list.records.empty()) std::abort();
    return 0;
  }
  if (list.records.size() > 255 || list.records.size() * 48 + 4 > size) std::abort();
  if (list.records.size() != std::min<size_t>(data[size - 4], (size - 4) / 48)) std::abort();
  for (const GalleryRecord& r : list.records)
    if (std::memchr(r.szName, 0, sizeof r.szName) == nullptr) std::abort();
  return 0;
}
