#include "screens/gallery_list.h"

#include <cstring>

#include "base/globals.h"
#include "gfx/CArc.h"
#include "platform/file.h"

namespace {

constexpr size_t kRecordSize = 48;
// The largest list a game ships is a few kilobytes; anything past this is not a list.
constexpr size_t kMaxListBytes = 16u << 20;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
}

GalleryRecord RecordAt(const uint8_t* p) {
  GalleryRecord r = {};
  size_t n = 0;
  while (n < 32 && p[n]) ++n;
  std::memcpy(r.szName, p, n);
  r.szName[n] = 0;
  r.nFlag = 0;  // the files hold 0; the screen decides what is seen
  r.nGroup = U32(p + 36);
  r.nValue = static_cast<int32_t>(U32(p + 44));
  r.bUsable = IsPlainPictureName(r.szName);
  return r;
}

void ReadRecords(const uint8_t* data, size_t held, uint32_t count, GalleryList* out) {
  if (count > held) {
    count = static_cast<uint32_t>(held);
    out->bDamaged = true;
  }
  out->records.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    out->records.push_back(RecordAt(data + kRecordSize * i));
    if (!out->records.back().bUsable) out->bDamaged = true;
  }
}

}  // namespace

bool IsPlainPictureName(const char* name) {
  if (!name[0]) return true;  // an empty name finds no picture, harmlessly
  if (std::strstr(name, "..")) return false;
  for (const char* p = name; *p; ++p) {
    auto c = static_cast<unsigned char>(*p);
    // Shift-JIS: a lead byte's second byte may be '\\' and is part of the character.
    if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) {
      if (!p[1]) break;
      ++p;
      continue;
    }
    if (c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

bool ParseCGList(const uint8_t* data, size_t size, GalleryList* out) {
  *out = GalleryList();
  if (!data || size < 8) return false;
  uint32_t n = U32(data + size - 8);
  uint32_t g = U32(data + size - 4);
  ReadRecords(data, (size - 8) / kRecordSize, n, out);
  if ((size - 8) % kRecordSize) out->bDamaged = true;
  const auto& recs = out->records;
  for (size_t i = 0; i < recs.size(); ++i)
    if (i == 0 || recs[i].nGroup != recs[i - 1].nGroup) out->groupFirst.push_back(static_cast<uint32_t>(i));
  // More groups than runs of group ids would address records that are not there.
  if (g > out->groupFirst.size()) {
    g = static_cast<uint32_t>(out->groupFirst.size());
    out->bDamaged = true;
  }
  out->nGroups = g;
  return true;
}

bool ParseHmList(const uint8_t* data, size_t size, GalleryList* out) {
  *out = GalleryList();
  if (!data || size < 4) return false;
  uint32_t n = data[size - 4];  // only the low byte of the count word
  ReadRecords(data, (size - 4) / kRecordSize, n, out);
  return true;
}

bool GalleryListExists(const std::string& exeDir, const char* name) {
  if (plat::FileExists((exeDir + name).c_str())) return true;
  return g_pScrArc && g_pScrArc->IsOpen() && g_pScrArc->GetSize(name) >= 0;
}

bool ReadGalleryListFile(const std::string& exeDir, const char* name, std::vector<uint8_t>* out) {
  out->clear();
  std::string loose = exeDir + name;
  if (plat::FileExists(loose.c_str())) return plat::ReadWholeFile(loose.c_str(), out, kMaxListBytes);
  if (!g_pScrArc || !g_pScrArc->IsOpen()) return false;
  int64_t size = g_pScrArc->GetSize(name);
  if (size < 0 || static_cast<uint64_t>(size) > kMaxListBytes) return false;
  out->resize(static_cast<size_t>(size));
  if (size == 0) return true;
  return g_pScrArc->Read(name, out->data(), out->size()) == size;
}
