#include "save/system_dat.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "app/display_mode.h"
#include "save/save_file.h"
#include "save/save_image.h"
#include "save/settings.h"

namespace {

constexpr char kName[] = "system.dat";
constexpr char kSaveFailed[] = "システム情報のセーブに失敗しました。";
constexpr char kLoadFailed[] = "システム情報のロードに失敗しました。";
constexpr size_t kFaceOffset = 44;

// Set when the file was there but could not be read: writing the settings of this run over it
// would lose what it holds.
bool s_bKeepFile = false;

// One word of the file: where its value lives, its default and its range.
struct Field {
  int32_t* live;
  int32_t def;
  int32_t lo, hi;
};

// The words before the face, in file order.
void HeadFields(Field* f) {
  const Settings& d = g_DefaultSettings;
  const Field fields[] = {
      {&g_nScreenMode, d.nScreenMode, 0, 2},      {&g_bBgmOn, d.bBgmOn, 0, 1},
      {&g_bVoiceOn, d.bVoiceOn, 0, 1},            {&g_bSeOn, d.bSeOn, 0, 1},
      {&g_bSkipEffects, d.bSkipEffects, 0, 1},    {&g_nBgmAtten, d.nBgmAtten, 0, 100},
      {&g_nVoiceAtten, d.nVoiceAtten, 0, 100},    {&g_nSeAtten, d.nSeAtten, 0, 100},
      // Speeds of 4 and more are understood by the typewriter (no wait), so they are kept.
      {&g_nTextSpeed, d.nTextSpeed, 0, INT32_MAX}, {&g_nGlyphSource, kDefaultGlyphSource, 0, 1},
      {&g_bSkipReadOnly, d.bSkipReadOnly, 0, 1},
  };
  std::memcpy(f, fields, sizeof fields);
}
constexpr int kHeadCount = 11;

// The words after the face, before the per-speaker tables.
void TailFields(Field* f) {
  const Settings& d = g_DefaultSettings;
  const Field fields[] = {
      // A cell of 0 draws nothing; one taller than the picture cannot be shown.
      {&g_nFontHeight, kDefaultFontHeight, 1, 720},
      {&g_bSoundFades, d.bSoundFades, 0, 1},
      {&g_bVoiceDucking, d.bVoiceDucking, 0, 1},
      {&g_bVoiceStopOnAdvance, d.bVoiceStopOnAdvance, 0, 1},
      {&g_nVoiceFilter, d.nVoiceFilter, 0, 3},
      {&g_bAutoMode, kDefaultAutoMode, 0, 1},
      {&g_nAutoMsPerChar, d.nAutoMsPerChar, 0, 200},
      {&g_nAutoBaseSec, d.nAutoBaseSec, 0, 4},
      {&g_nAutoMinSec, d.nAutoMinSec, 0, INT32_MAX},
      {&g_bAutoAtOnce, kDefaultAutoAtOnce, 0, 1},
      {&g_nWindowOpacity, d.nWindowOpacity, 0, 100},
      {&g_bAutoCursor, d.bAutoCursor, 0, 1},
      {&g_bNudePatch, kDefaultNudePatch, 0, 1},
  };
  std::memcpy(f, fields, sizeof fields);
}
constexpr int kTailCount = 13;

size_t FaceLength(const char* face) { return strnlen(face, kSettingFaceSize - 1); }

// Reads one word into its field at offset; false (the default taken) when the bytes do not hold
// it or it is out of range.
bool ReadField(const uint8_t* data, size_t size, size_t offset, const Field& f) {
  uint32_t word = 0;
  SaveCursor c(data, size);
  if (!c.Skip(offset) || !c.TakeWord(&word) || static_cast<int32_t>(word) < f.lo || static_cast<int32_t>(word) > f.hi) {
    *f.live = f.def;
    return false;
  }
  *f.live = static_cast<int32_t>(word);
  return true;
}

}  // namespace

std::vector<uint8_t> BuildSystemDataImage() {
  std::vector<uint8_t> image;
  image.reserve(kSystemDatSize);
  Field head[kHeadCount], tail[kTailCount];
  HeadFields(head);
  TailFields(tail);
  for (const Field& f : head) PutWord(&image, static_cast<uint32_t>(*f.live));
  PutPaddedString(&image, g_szFontFace, FaceLength(g_szFontFace));
  for (const Field& f : tail) PutWord(&image, static_cast<uint32_t>(*f.live));
  for (int32_t v : g_anVoiceAtten) PutWord(&image, static_cast<uint32_t>(v));
  for (int32_t v : g_abVoiceOn) PutWord(&image, static_cast<uint32_t>(v));
  image.resize(kSystemDatSize, 0);
  return image;
}

bool ParseSystemDataImage(const uint8_t* data, size_t size) {
  if (size > kSystemDatSize) size = kSystemDatSize;  // what lies beyond is not the settings'
  bool intact = size == kSystemDatSize;
  Field head[kHeadCount], tail[kTailCount];
  HeadFields(head);
  TailFields(tail);
  for (int i = 0; i < kHeadCount; ++i) intact &= ReadField(data, size, 4 * static_cast<size_t>(i), head[i]);

  // The face: a NUL within the 32 bytes the setting holds, and a name at all.
  const size_t room = size > kFaceOffset ? std::min<size_t>(size - kFaceOffset, kSettingFaceSize) : 0;
  const void* nul = room ? std::memchr(data + kFaceOffset, 0, room) : nullptr;
  const size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - (data + kFaceOffset)) : 0;
  if (nul != nullptr && length > 0) {
    std::memcpy(g_szFontFace, data + kFaceOffset, length + 1);
  } else {
    std::memcpy(g_szFontFace, g_DefaultSettings.szFontFace, sizeof g_szFontFace);
    intact = false;
  }
  if (nul == nullptr) size = 0;  // the fields after an unended face have no known place

  const size_t base = kFaceOffset + 4 * PaddedWords(length);
  for (int i = 0; i < kTailCount; ++i) intact &= ReadField(data, size, base + 4 * static_cast<size_t>(i), tail[i]);
  const size_t tables = base + 4 * kTailCount;
  for (int i = 0; i < kSpeakerCount; ++i) {
    intact &= ReadField(data, size, tables + 4 * static_cast<size_t>(i),
                        {&g_anVoiceAtten[i], g_DefaultSettings.anVoiceAtten[i], 0, 100});
    intact &= ReadField(data, size, tables + 4 * static_cast<size_t>(kSpeakerCount + i),
                        {&g_abVoiceOn[i], g_DefaultSettings.abVoiceOn[i], 0, 1});
  }
  g_nFontWidth = g_nFontHeight;
  return intact;
}

int LoadSystemData() {
  s_bKeepFile = false;
  // The first saved-data read of a start: what a save cut short by the end of the program left
  // in the folder goes first.
  RemoveSaveTemporaries();
  std::vector<uint8_t> bytes;
  switch (ReadSaveFile(kName, &bytes, kSystemDatSize)) {
    case SaveRead::kMissing: {
      SetDefaultSettingGlobals();
      // A first start writes the defaults at once; a failure is the reader's, as the file it
      // could not make is the one it looked for.
      if (!WriteSaveFile(kName, BuildSystemDataImage(), kLoadFailed, "エラー")) return 0;
      return 1;
    }
    case SaveRead::kFailed:
      // The settings are unknown: play with the defaults and leave the file for a later run.
      SetDefaultSettingGlobals();
      s_bKeepFile = true;
      ShowSaveReadError(kLoadFailed);
      return 0;
    case SaveRead::kRead:
      break;
  }
  if (ParseSystemDataImage(bytes.data(), bytes.size())) return 1;
  // What was intact is in use; the file itself is kept aside before shutdown rewrites it.
  if (!MoveSaveFileAside(kName)) s_bKeepFile = true;
  ShowSaveReadError(kLoadFailed);
  return 0;
}

int SaveSystemData() {
  if (s_bKeepFile) return 0;
  return WriteSaveFile(kName, BuildSystemDataImage(), kSaveFailed) ? 1 : 0;
}
