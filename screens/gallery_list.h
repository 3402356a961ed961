#pragma once
// The galleries' list files: "cglist%02d.dat" (pictures, with the groups of one thumbnail slot
// each) and "hmlist%02d.dat" (scenes to replay). Both are 48-byte records, a 32-byte name first,
// little-endian, followed by a trailer of counts. The readers trust only what the file holds: a
// count larger than the records present is cut, every name is a terminated copy.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct GalleryRecord {
  char szName[33];   // the name, cut to 32 bytes and terminated
  uint32_t nFlag;    // seen (pictures) or unlocked (scenes); set by the screen in its copy
  uint32_t nGroup;   // pictures: the group id; the records of one group are consecutive
  int32_t nValue;    // scenes: what the script receives in reg
  bool bUsable;      // false for a name that would leave the picture folder: never unlocked
};

struct GalleryList {
  std::vector<GalleryRecord> records;
  uint32_t nGroups = 0;          // pictures: thumbnail slots, never more than the runs present
  std::vector<uint32_t> groupFirst;  // pictures: the first record of each group
  bool bDamaged = false;         // counts cut, or names refused
};

// A picture list: N records then N and G (u32 each). Returns false when the file cannot even
// hold its trailer; otherwise the list as far as the file backs it.
bool ParseCGList(const uint8_t* data, size_t size, GalleryList* out);
// A scene list: N records then the count, of which only the low byte is taken.
bool ParseHmList(const uint8_t* data, size_t size, GalleryList* out);

// A name that stays inside the picture folder: no path separator, drive colon or "..".
bool IsPlainPictureName(const char* name);

// Whether a list exists: the loose file beside the program (exeDir ends with a separator), else
// a member of the script archive.
bool GalleryListExists(const std::string& exeDir, const char* name);
// The whole list file from the same places; false when neither exists or it cannot be read.
bool ReadGalleryListFile(const std::string& exeDir, const char* name, std::vector<uint8_t>* out);
