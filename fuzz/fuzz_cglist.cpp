// The picture list reader over arbitrary bytes: it ends, keeps only records the file holds,
// terminates every name within 32 bytes, and never counts more groups than runs of group ids.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "screens/gallery_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GalleryList list;
  if (!ParseCGList(data, size, &list)) {
    if (size >= 8 || !list.records.empty()) std::abort();
    return 0;
  }
  if (list.records.size() * 48 + 8 > size) std::abort();
  if (list.nGroups > list.groupFirst.size()) std::abort();
  for (size_t g = 0; g < list.groupFirst.size(); ++g) {
    uint32_t r = list.groupFirst[g];
    if (r >= list.records.size()) std::abort();
    if (g > 0 && r <= list.groupFirst[g - 1]) std::abort();
  }
  for (const GalleryRecord& r : list.records) {
    if (std::memchr(r.szName, 0, sizeof r.szName) == nullptr) std::abort();
    if (r.bUsable != IsPlainPictureName(r.szName)) std::abort();
  }
  return 0;
}
