/*
 * Stores the read marks as keys with a number and brings them back. One parser serves both the
 * function that appends to a given list and the load from disk; it collects the marks in a vector,
 * so a list is touched only after the whole input has passed. A successful load also resets the
 * script context's pointer into the old list, and a save refreshes the marks before it builds the
 * image.
 */
#include "save/read_already_dat.h"

#include <cstring>
#include <string>
#include <utility>

#include "save/save_file.h"
#include "save/save_image.h"
#include "script/read_already.h"
#include "script/script_context.h"
#include "script/script_lists.h"

namespace {

constexpr char kName[] = "readal.dat";
constexpr char kSaveFailed[] = "既読情報のセーブに失敗しました。";
constexpr char kLoadFailed[] = "既読情報のロードに失敗しました。";

// Set when a bad file could not be moved aside: this run must not write over it.
bool s_bKeepFile = false;

using Mark = std::pair<std::string, int32_t>;

bool ReadMarks(const uint8_t* data, size_t size, std::vector<Mark>* marks) {
  SaveCursor c(data, size);
  while (true) {
    uint32_t word = 0;
    if (c.Left() < 4) return c.Left() == 0 && c.Pos() == 0;  // only an empty file may lack the zero word
    std::memcpy(&word, c.Here(), 4);
    // Only peeked at, because a nonzero word is the first four bytes of the next key, which
    // TakePaddedString must still see.
    if (word == 0) return true;
    const char* key = nullptr;
    size_t length = 0;
    uint32_t type = 0, value = 0;
    if (!c.TakePaddedString(&key, &length) || length == 0 || length > kNodeNameMax) return false;
    // The type word is taken only to step over it; both callers append each mark as '%'.
    if (!c.TakeWord(&type) || !c.TakeWord(&value)) return false;
    marks->emplace_back(std::string(key, length), static_cast<int32_t>(value));
  }
}

}  // namespace

std::vector<uint8_t> BuildReadAlreadyImage(const NamedList* list) {
  std::vector<uint8_t> image;
  for (const NamedNode* node = list->m_pHead; node != nullptr; node = node->m_pNext) {
    const size_t n = std::strlen(node->m_szName);
    if (n == 0) continue;
    PutPaddedString(&image, node->m_szName, n);
    PutWord(&image, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(node->m_cType))));
    PutWord(&image, static_cast<uint32_t>(NodeInt(node)));
  }
  PutWord(&image, 0);
  return image;
}

bool ParseReadAlreadyImage(const uint8_t* data, size_t size, NamedList* list) {
  std::vector<Mark> marks;
  if (!ReadMarks(data, size, &marks)) return false;
  for (const Mark& m : marks) NamedListAppend(m.first.c_str(), list, '%', &m.second);
  return true;
}

int SaveReadAlready() {
  // Runs before the flag test, so it takes effect in memory even when the file must not be
  // written.
  MarkReadAlready();
  if (s_bKeepFile) return 0;
  return WriteSaveFile(kName, BuildReadAlreadyImage(g_pReadAlready), kSaveFailed) ? 1 : 0;
}

int LoadReadAlready() {
  s_bKeepFile = false;
  std::vector<uint8_t> bytes;
  switch (ReadSaveFile(kName, &bytes)) {
    case SaveRead::kMissing:
      // Writes zero bytes, which ReadMarks accepts on a later load as a file without marks.
      return WriteSaveFile(kName, {}, kLoadFailed, "エラー") ? 1 : 0;
    case SaveRead::kRead: {
      std::vector<Mark> marks;
      if (ReadMarks(bytes.data(), bytes.size(), &marks)) {
        NamedListFree(g_pReadAlready);
        g_RootContext.m_pReadNode = nullptr;  // it pointed into the list just freed
        for (const Mark& m : marks) NamedListAppend(m.first.c_str(), g_pReadAlready, '%', &m.second);
        return 1;
      }
      break;
    }
    case SaveRead::kFailed:
      break;
  }
  if (!MoveSaveFileAside(kName)) s_bKeepFile = true;
  ShowSaveReadError(kLoadFailed);
  return 0;
}
