/*
 * Turns the list of global variables into a byte image and back, and carries that image to and
 * from disk. A load parses every record into a plain vector first and frees the live list only
 * once that has succeeded, so a broken file changes nothing in it. Save and load share one flag: a
 * load clears it and sets it again when a bad file could not be renamed, and a save writes nothing
 * while it is set.
 */
#include "save/global_dat.h"

#include <cstring>
#include <string>

#include "save/save_file.h"
#include "save/save_image.h"
#include "script/script_lists.h"

namespace {

constexpr char kName[] = "global.dat";
constexpr char kSaveFailed[] = "グローバル変数のセーブに失敗しました。";
constexpr char kLoadFailed[] = "グローバル変数のロードに失敗しました。";
constexpr uint8_t kEndWord[4] = {'R', 'F', 0, 0};

// Set when a bad file could not be moved aside: this run must not write over it.
bool s_bKeepFile = false;

struct Record {
  std::string name;
  char type;
  uint32_t bits;      // '%' and '!'
  std::string text;   // '$'
};

bool ReadRecord(SaveCursor* c, Record* r) {
  // The name, up to its shifted terminator. A zero byte before it (the shifted 0x7F, which no
  // name holds) is the zero fill of a broken record.
  const uint8_t* p = c->Here();
  size_t n = 0;
  while (true) {
    // The bound is tested before p[n] is read. A name of exactly kNodeNameMax bytes still passes,
    // since its terminator sits at n == kNodeNameMax.
    if (n >= c->Left() || n > kNodeNameMax || p[n] == 0) return false;
    const uint8_t b = static_cast<uint8_t>(p[n] - kGlobalNameShift);
    if (b == 0) break;
    ++n;
  }
  r->name.resize(n);
  for (size_t i = 0; i < n; ++i) r->name[i] = static_cast<char>(static_cast<uint8_t>(p[i] - kGlobalNameShift));
  uint32_t type = 0;
  // One to four padding bytes follow the terminator: n = 2 takes 7 / 4 * 4 = 4 bytes, n = 3 takes
  // 8 / 4 * 4 = 8. The writer must use the same formula, or the type word is read from the wrong
  // place.
  if (!c->Skip((n + 5) / 4 * 4) || !c->TakeWord(&type)) return false;
  r->type = static_cast<char>(type & 0xFF);
  switch (r->type) {
    case '%':
    case '!':
      return c->TakeWord(&r->bits);
    case '$': {
      const char* s = nullptr;
      size_t length = 0;
      if (!c->TakePaddedString(&s, &length)) return false;
      r->text.assign(s, length);
      return true;
    }
    default:
      return true;  // a type without a value
  }
}

}  // namespace

std::vector<uint8_t> BuildGlobalVarsImage(const NamedList* list) {
  std::vector<uint8_t> image;
  for (const NamedNode* node = list->m_pHead; node != nullptr; node = node->m_pNext) {
    const size_t n = std::strlen(node->m_szName);
    // The cast gives 0x7F, and 0x7F + 0x81 wraps to 0, the byte at which ReadRecord gives up on
    // the whole file.
    if (std::memchr(node->m_szName, static_cast<uint8_t>(-kGlobalNameShift), n) != nullptr) continue;
    const size_t start = image.size();
    for (size_t i = 0; i <= n; ++i) {
      image.push_back(static_cast<uint8_t>(static_cast<uint8_t>(node->m_szName[i]) + kGlobalNameShift));
    }
    image.resize(start + (n + 5) / 4 * 4, 0);
    PutWord(&image, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(node->m_cType))));
    switch (node->m_cType) {
      case '%':
      case '!': {
        uint32_t bits = 0;
        // Copied as raw bits, so a '!' float keeps its exact value; a node without a value is
        // written as 0.
        if (node->m_pValue != nullptr) std::memcpy(&bits, node->m_pValue, 4);
        PutWord(&image, bits);
        break;
      }
      case '$': {
        const char* s = NodeStr(node);
        PutPaddedString(&image, s, std::strlen(s));
        break;
      }
      default:
        break;
    }
  }
  image.insert(image.end(), kEndWord, kEndWord + 4);
  return image;
}

namespace {

// Every record up to the end word; false when the bytes break before it.
bool ReadRecords(const uint8_t* data, size_t size, std::vector<Record>* records) {
  SaveCursor c(data, size);
  while (true) {
    if (c.Left() < 4) return false;
    if (std::memcmp(c.Here(), kEndWord, 4) == 0) return true;
    Record r;
    if (!ReadRecord(&c, &r)) return false;
    // A record of another type has been stepped over by now and is dropped, so it never reaches
    // the list.
    if (r.type == '%' || r.type == '!' || r.type == '$') records->push_back(std::move(r));
  }
}

void AppendRecords(const std::vector<Record>& records, NamedList* list) {
  for (const Record& r : records) {
    if (r.type == '$') {
      NamedListAppend(r.name.c_str(), list, '$', r.text.c_str());
    } else {
      NamedListAppend(r.name.c_str(), list, r.type, &r.bits);
    }
  }
}

}  // namespace

bool ParseGlobalVarsImage(const uint8_t* data, size_t size, NamedList* list) {
  std::vector<Record> records;
  if (!ReadRecords(data, size, &records)) return false;
  AppendRecords(records, list);
  return true;
}

int SaveGlobalVars() {
  // No message here: the load that set the flag has already shown one.
  if (s_bKeepFile) return 0;
  return WriteSaveFile(kName, BuildGlobalVarsImage(g_pGlobalVars), kSaveFailed) ? 1 : 0;
}

int LoadGlobalVars() {
  s_bKeepFile = false;
  std::vector<uint8_t> bytes;
  switch (ReadSaveFile(kName, &bytes)) {
    case SaveRead::kMissing: {
      const std::vector<uint8_t> empty(kEndWord, kEndWord + 4);
      return WriteSaveFile(kName, empty, kLoadFailed, "エラー") ? 1 : 0;
    }
    case SaveRead::kRead: {
      std::vector<Record> records;
      if (ReadRecords(bytes.data(), bytes.size(), &records)) {
        NamedListFree(g_pGlobalVars);
        AppendRecords(records, g_pGlobalVars);
        return 1;
      }
      break;
    }
    case SaveRead::kFailed:
      break;
  }
  // Reached by an unreadable file and a damaged one alike.
  if (!MoveSaveFileAside(kName)) s_bKeepFile = true;
  ShowSaveReadError(kLoadFailed);
  return 0;
}
