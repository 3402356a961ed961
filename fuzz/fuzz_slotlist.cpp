// The save screen's slot list over arbitrary slot and thumbnail files: the check keeps a file that
// parses and moves one that does not aside byte for byte with its thumbnail; a row's texts stay
// inside their fields; a thumbnail shows only beside its slot file, only the one that file claims,
// and never past the caller's buffer; the newest save is a slot file that is there.
//
// Input: a flags byte (1 a slot file, 2 a thumbnail, 4 the same pair in the quick slot, 8 the
// newest save searched), a 32-bit length of the slot file, its bytes, then the thumbnail's bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/globals.h"
#include "platform/backend.h"
#include "platform/file.h"
#include "save/game_save.h"
#include "screens/save_slots.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlot = 4;            // file05.dat
constexpr size_t kCap = 16384;      // the thumbnail buffer the fuzzer reads into
constexpr uint8_t kUntouched = 0xA5;

fs::path g_save;

// Through the layer, which forgets only this folder's listing: forgetting every listing would
// have each input list the whole temporary folder again.
void Put(const char* name, const uint8_t* data, size_t size) {
  plat::File f;
  if (!f.Open((g_save / name).c_str(), plat::File::kCreate) || (size && !f.Write(data, size))) std::abort();
}

bool Holds(const char* name, const uint8_t* data, size_t size) {
  std::ifstream in(g_save / name, std::ios::binary);
  if (!in) return false;
  const std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return got.size() == size && (size == 0 || std::memcmp(got.data(), data, size) == 0);
}

void CheckText(const char* text, size_t most) {
  if (strnlen(text, 256) > most) std::abort();
}

void CheckSlot(int slot, const char* name, const char* thumbName, bool hasSlot, bool hasThumb, const uint8_t* bytes,
               size_t size, const uint8_t* thumb, size_t thumbSize) {
  const SlotFileCheck check = CheckSlotFile(slot);
  GameSaveLimits limits = CurrentGameSaveLimits();
  limits.windows = limits.sprites = limits.buttons = limits.gauges = SIZE_MAX;
  GameSaveStage stage;
  const GameSaveError parsed = ParseGameSave(bytes, size, limits, &stage, nullptr);
  const bool save = parsed == GameSaveError::kNone || parsed == GameSaveError::kTooLarge;
  const std::string bad = std::string(name) + ".bad", thumbBad = std::string(thumbName) + ".bad";
  if (!hasSlot) {
    if (check != SlotFileCheck::kMissing) std::abort();
  } else if (save) {
    if (check != SlotFileCheck::kSound || !Holds(name, bytes, size)) std::abort();
  } else {
    if (check != SlotFileCheck::kSetAside || fs::exists(g_save / name) || !Holds(bad.c_str(), bytes, size)) std::abort();
    if (hasThumb && (fs::exists(g_save / thumbName) || !Holds(thumbBad.c_str(), thumb, thumbSize))) std::abort();
  }
  const bool kept = hasSlot && save;

  SlotInfo info;
  std::memset(&info, 0x7F, sizeof info);
  ReadSlotInfo(SlotLabel(slot).c_str(), SlotFilePath(slot, false).c_str(), &info);
  CheckText(info.szLine, 64);
  CheckText(info.szTitle, 64);
  CheckText(info.szComment, 31);
  if (info.bExists != (kept ? 1 : 0) || SlotLineEmpty(info) == kept) std::abort();

  static std::vector<uint8_t> pixels(kCap + 64);
  std::memset(pixels.data(), kUntouched, pixels.size());
  const size_t got = ReadThumbnail(slot, pixels.data(), kCap);
  if (got > kCap) std::abort();
  for (size_t i = got; i < pixels.size(); ++i)
    if (pixels[i] != kUntouched) std::abort();
  if (!kept || !hasThumb) {
    if (got != 0) std::abort();
    return;
  }
  const ThumbnailClaim claim = ReadThumbnailClaim(bytes, size);
  size_t want = std::min(thumbSize, kCap);
  if (claim.known && (thumbSize > kCap || ThumbnailPrint(thumb, thumbSize) != claim.print)) want = 0;
  if (got != want || (got && std::memcmp(pixels.data(), thumb, got) != 0)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    std::string dir = (fs::temp_directory_path() / ("zor_fuzz_slotlist_" + std::to_string(getpid()))).string();
    g_save = fs::path(dir) / "save";
    fs::create_directories(g_save);
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir.c_str());
    std::atexit([] { std::error_code e; fs::remove_all(g_save.parent_path(), e); });
    return true;
  }();
  (void)ready;
  if (size < 5) return 0;
  const uint8_t flags = data[0];
  uint32_t length = 0;
  std::memcpy(&length, data + 1, 4);
  const uint8_t* bytes = data + 5;
  const size_t rest = size - 5;
  const size_t slotSize = std::min<size_t>(length, rest);
  const uint8_t* thumb = bytes + slotSize;
  const size_t thumbSize = rest - slotSize;
  const bool hasSlot = flags & 1, hasThumb = flags & 2, quick = flags & 4;

  for (const std::string& name : plat::ListDirectory(g_save.c_str())) plat::DeleteFile((g_save / name).c_str());
  if (hasSlot) Put("file05.dat", bytes, slotSize);
  if (hasThumb) Put("file05c.dat", thumb, thumbSize);
  if (quick && hasSlot) Put("file101.dat", bytes, slotSize);
  if (quick && hasThumb) Put("file101c.dat", thumb, thumbSize);

  CheckSlot(kSlot, "file05.dat", "file05c.dat", hasSlot, hasThumb, bytes, slotSize, thumb, thumbSize);
  if (quick)
    CheckSlot(kQuickSaveSlot, "file101.dat", "file101c.dat", hasSlot, hasThumb, bytes, slotSize, thumb, thumbSize);
  // The newest save's search opens all hundred slot names: only when asked, so that the inputs
  // run at the speed of the reading they test.
  if (flags & 8) {
    const int newest = FindNewestSave();
    if (newest != (fs::exists(g_save / "file05.dat") ? kSlot : kSlotNone)) std::abort();
  }
  return 0;
}
