/*
 * Turns the list of global script variables into a flat byte image and back, and keeps that image
 * in a file. Saving builds the whole image in memory before a byte reaches the disk, so a list
 * that is too large leaves the file alone. Loading reads the file first, empties the list next and
 * parses last. Builder and parser must agree on the same rounding of names and strings to words,
 * or the parser loses its place.
 */
#include "script/global_vars.h"

#include <cstdio>
#include <cstring>

#include "base/globals.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "script/script_lists.h"

namespace {

constexpr uint8_t kEndWord[4] = {'R', 'F', 0, 0};

void PutWord(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

uint32_t GetWord(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The bytes of s and its NUL, zero-filled to (length + 4) / 4 words.
void PutPaddedString(std::vector<uint8_t>* out, const char* s) {
  const size_t n = std::strlen(s);
  const size_t words = (n + 4) / 4;
  out->insert(out->end(), s, s + n);
  out->insert(out->end(), words * 4 - n, 0);
}

void GlobalPath(char* path, size_t cap) { std::snprintf(path, cap, "%s\\save\\global.dat", g_szBaseDir); }

void ShowSaveFailure() { plat::MessageBox(g_hWnd, "グローバル変数のセーブに失敗しました。", "確認", plat::MB_OK); }
void ShowLoadFailure() { plat::MessageBox(g_hWnd, "グローバル変数のロードに失敗しました。", "エラー", plat::MB_OK); }

}  // namespace

bool BuildGlobalVarsImage(const NamedList* list, std::vector<uint8_t>* image) {
  image->clear();
  for (const NamedNode* node = list->m_pHead; node != nullptr; node = node->m_pNext) {
    // With n = 3 the name takes 4 bytes with its terminator, yet (3 + 5) / 4 gives 2 words, so 4
    // zero bytes follow. The parser skips by the same formula.
    const size_t n = std::strlen(node->m_szName);
    const size_t words = (n + 5) / 4;
    const size_t start = image->size();
    for (size_t i = 0; i <= n; ++i) {
      // The sum wraps at 256 and the reader's subtraction wraps back: 0xC0 is stored as 0x0F, and
      // the terminator as 0x4F.
      image->push_back(static_cast<uint8_t>(static_cast<uint8_t>(node->m_szName[i]) + kGlobalNameShift));
    }
    image->resize(start + words * 4, 0);
    PutWord(image, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(node->m_cType))));
    switch (node->m_cType) {
      case '%':
      case '!': {
        uint32_t bits = 0;
        if (node->m_pValue != nullptr) std::memcpy(&bits, node->m_pValue, 4);
        PutWord(image, bits);
        break;
      }
      case '$':
        PutPaddedString(image, NodeStr(node));
        break;
      default:
        break;
    }
    // The extra 4 bytes keep room for the end word, so a finished image may be exactly 65536 bytes
    // long.
    if (image->size() + 4 > kGlobalImageMax) {
      image->clear();
      return false;
    }
  }
  image->insert(image->end(), kEndWord, kEndWord + 4);
  return true;
}

bool ParseGlobalVarsImage(const uint8_t* data, size_t size, NamedList* list) {
  size_t pos = 0;
  char name[256];
  while (true) {
    if (pos + 4 > size) return false;
    if (std::memcmp(data + pos, kEndWord, 2) == 0) return true;  // the string "RF"
    // The name, up to the substituted terminator (the name buffer holds 255 bytes).
    size_t n = 0;
    while (true) {
      // Checking n before the store leaves room for the terminator: a 256th name byte ends the
      // parse with false.
      if (pos + n >= size || n >= sizeof name) return false;
      const uint8_t b = static_cast<uint8_t>(data[pos + n] - kGlobalNameShift);
      if (b == 0) break;
      name[n++] = static_cast<char>(b);
    }
    name[n] = '\0';
    // This may step past the end of the data, which the next check catches before the type is
    // read.
    pos += (n + 5) / 4 * 4;
    if (pos + 4 > size) return false;
    const char type = static_cast<char>(data[pos]);
    pos += 4;
    switch (type) {
      case '%':
      case '!': {
        if (pos + 4 > size) return false;
        uint32_t bits = GetWord(data + pos);
        NamedListAppend(name, list, type, &bits);
        pos += 4;
        break;
      }
      case '$': {
        // The NUL must lie inside the data, because NamedListAppend takes the string without a
        // length.
        const uint8_t* end = static_cast<const uint8_t*>(std::memchr(data + pos, 0, size - pos));
        if (end == nullptr) return false;
        const size_t len = static_cast<size_t>(end - (data + pos));
        const size_t words = (len + 4) / 4;
        if (pos + words * 4 > size) return false;
        NamedListAppend(name, list, '$', data + pos);
        pos += words * 4;
        break;
      }
      default:
        break;  // no value, nothing appended
    }
  }
}

int SaveGlobalVars() {
  std::vector<uint8_t> image;
  char path[1200];
  GlobalPath(path, sizeof path);
  if (!BuildGlobalVarsImage(g_pGlobalVars, &image) || !plat::WriteFileAtomic(path, image.data(), image.size())) {
    ShowSaveFailure();
    return 0;
  }
  return 1;
}

int LoadGlobalVars() {
  char path[1200];
  GlobalPath(path, sizeof path);
  if (!plat::FileExists(path)) {
    if (!plat::WriteFileAtomic(path, kEndWord, sizeof kEndWord)) {
      ShowLoadFailure();
      return 0;
    }
    return 1;
  }
  std::vector<uint8_t> data;
  if (!plat::ReadWholeFile(path, &data)) {
    ShowLoadFailure();
    return 0;
  }
  // Appending never looks for an existing name, so old nodes left here would hide the loaded
  // values from lookups.
  NamedListFree(g_pGlobalVars);
  if (!ParseGlobalVarsImage(data.data(), data.size(), g_pGlobalVars)) {
    ShowLoadFailure();
    return 0;
  }
  return 1;
}
