#include "screens/save_slots.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/cp932.h"
#include "platform/file.h"
#include "save/game_save.h"
#include "save/save_file.h"

namespace {
// The header of a slot file as the screen shows it: the scene title (NUL-terminated, 64 bytes)
// at byte 16 and the comment (32 bytes, the last always NUL) at byte 80.
constexpr size_t kTitleAt = 16, kTitleBytes = 64;
constexpr size_t kCommentAt = 80, kCommentBytes = 32;
constexpr size_t kHeaderBytes = kCommentAt + kCommentBytes;

// The length of the text without a lead byte left alone at its end (half a character).
size_t WholeLength(const char* p, size_t n) {
  size_t i = 0;
  while (i < n) {
    if (plat::IsLeadByte(static_cast<unsigned char>(p[i])) && i + 1 >= n) break;
    i += plat::CharLen(p + i, p + n);
  }
  return i;
}

// The text of a fixed field, up to its NUL, within what was read of it.
void TakeField(const uint8_t* head, size_t got, size_t at, size_t bytes, char* out, size_t cap) {
  out[0] = '\0';
  if (got <= at) return;
  const size_t avail = std::min(bytes, got - at);
  const char* p = reinterpret_cast<const char*>(head + at);
  plat::CopyCut(out, cap, std::string_view(p, WholeLength(p, strnlen(p, avail))));
}
}  // namespace

int SlotFileNumber(int index) {
  if (index == kQuickSlotIndex) return 101;
  return index == 99 ? 0 : index + 1;
}

std::string SlotLabel(int index) {
  if (index == kQuickSlotIndex) return "QSave:";
  char label[16];
  std::snprintf(label, sizeof label, "No.%02d", SlotFileNumber(index));
  return label;
}

std::string SlotFilePath(int index, bool thumbnail) {
  return SaveFilePath(GameSaveFileName(index, thumbnail).c_str());
}

void ReadSlotInfo(const char* label, const char* path, SlotInfo* out) {
  out->szLine[0] = out->szTitle[0] = out->szComment[0] = '\0';
  plat::File f;
  if (!f.Open(path, plat::File::kRead)) {
    std::snprintf(out->szLine, sizeof out->szLine, "%s %s", label, "----/--/-- --:--");
    out->bExists = 0;
    return;
  }
  uint8_t head[kHeaderBytes] = {};
  const int64_t got = f.ReadAt(0, head, sizeof head);
  if (got > 0) {
    TakeField(head, static_cast<size_t>(got), kTitleAt, kTitleBytes, out->szTitle, sizeof out->szTitle);
    // The stored comment keeps at most 31 bytes; an odd file's 32nd byte never shows.
    TakeField(head, static_cast<size_t>(got), kCommentAt, kCommentBytes - 1, out->szComment, sizeof out->szComment);
  }
  plat::LocalTime t = {};
  f.ModifiedTime(&t, nullptr);
  std::snprintf(out->szLine, sizeof out->szLine, "%s %04d/%02d/%02d %02d:%02d", label, t.year, t.month, t.day, t.hour,
                t.minute);
  out->bExists = 1;
}

bool SlotLineEmpty(const SlotInfo& info) {
  const size_t len = strnlen(info.szLine, sizeof info.szLine);
  for (size_t i = 6; i <= 9 && i < len; ++i)
    if (info.szLine[i] == '-') return true;
  return false;
}

int FindNewestSave() {
  int newest = kSlotNone;
  uint64_t best = 0;
  for (int i = 0; i < 100; ++i) {
    plat::File f;
    if (!f.Open(SlotFilePath(i, false).c_str(), plat::File::kRead)) continue;
    uint64_t stamp = 0;
    if (!f.ModifiedTime(nullptr, &stamp)) continue;
    if (newest == kSlotNone || stamp > best) {
      newest = i;
      best = stamp;
    }
  }
  return newest;
}

size_t ReadThumbnail(int index, uint8_t* pixels, size_t cap) {
  // A thumbnail shows only beside its slot file, and only the one that file was saved with: a
  // save cut short between its two files never shows one save with another's picture. Files
  // written before the fingerprint claim none and show what is there.
  plat::File slot;
  if (!slot.Open(SlotFilePath(index, false).c_str(), plat::File::kRead)) return 0;
  uint8_t head[16] = {};
  const int64_t headGot = slot.ReadAt(0, head, sizeof head);
  const ThumbnailClaim claim = ReadThumbnailClaim(head, headGot > 0 ? static_cast<size_t>(headGot) : 0);
  plat::File f;
  if (!f.Open(SlotFilePath(index, true).c_str(), plat::File::kRead)) return 0;
  if (!claim.known) {
    const int64_t got = f.ReadAt(0, pixels, cap);
    return got > 0 ? static_cast<size_t>(got) : 0;
  }
  const int64_t size = f.Size();
  if (size <= 0 || static_cast<uint64_t>(size) > cap) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (f.ReadAt(0, bytes.data(), bytes.size()) != size || ThumbnailPrint(bytes.data(), bytes.size()) != claim.print)
    return 0;
  std::memcpy(pixels, bytes.data(), bytes.size());
  return bytes.size();
}

std::string DefaultComment(const SlotInfo& slot, const char* memo) {
  if (slot.szComment[0] == '\0' || plat::CompareNoCase(slot.szComment, slot.szTitle) == 0) return memo ? memo : "";
  return slot.szComment;
}

std::string CutText(const char* text, size_t maxBytes) {
  std::string out(maxBytes + 1, '\0');
  out.resize(plat::CopyCut(out.data(), maxBytes + 1, text ? text : ""));
  out.resize(WholeLength(out.data(), out.size()));
  return out;
}
