#pragma once
// What the save and load screen reads of the game saves for display: a slot file's scene title,
// comment and last write, the newest of the hundred slot files, and the raw thumbnails. Index i
// (0..99) lives in file number i + 1, index 99 in file 00, the quick slot (100) in file 101.
#include <cstddef>
#include <cstdint>
#include <string>

constexpr int kSlotNone = 0xFF;
constexpr int kQuickSlotIndex = 100;
constexpr int kThumbWidth = 560;
constexpr int kThumbHeight = 315;
constexpr size_t kThumbBytes = static_cast<size_t>(kThumbWidth) * kThumbHeight * 4;  // 705,600

// What a slot row shows: "<label> yyyy/mm/dd hh:mm" (or "<label> ----/--/-- --:--" for a slot
// without a file), the scene title and the comment stored in it.
struct SlotInfo {
  char szLine[256];
  char szTitle[256];
  char szComment[256];
  int bExists;
};

// The file number of an index (f(i)): 1..99 for 0..98, 0 for 99, 101 for the quick slot.
int SlotFileNumber(int index);
// "No.%02d" of the file number, or "QSave:" for the quick slot.
std::string SlotLabel(int index);
// The slot file or its thumbnail under the base folder's save\.
std::string SlotFilePath(int index, bool thumbnail);

// Reads the row of a slot file: only the header bytes it shows, within the file's length; the
// title and the comment copied with a bound and never cut inside a double-byte character. A file
// that cannot be opened shows empty; one that cannot be read shows its date alone.
void ReadSlotInfo(const char* label, const char* path, SlotInfo* out);
// True when the row's line is an empty slot's (a '-' among its date bytes 6..9).
bool SlotLineEmpty(const SlotInfo& info);

// The index (0..99) of the slot file written last, the lower index on a tie; kSlotNone when
// there is none.
int FindNewestSave();

// The thumbnail file of an index read into pixels, at most cap bytes; the count read. 0, and the
// pixels untouched, when it is missing or empty, when the slot file is missing, or when the slot
// file names another thumbnail by its fingerprint.
size_t ReadThumbnail(int index, uint8_t* pixels, size_t cap);

// The comment the dialog offers: the slot's own, or the scene title when the slot has none or
// its comment is its stored title (letters compared without case).
std::string DefaultComment(const SlotInfo& slot, const char* memo);
// The text cut to at most maxBytes bytes at a character boundary.
std::string CutText(const char* text, size_t maxBytes);
