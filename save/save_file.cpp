#include "save/save_file.h"

#include <algorithm>

#include "base/globals.h"
#include "platform/file.h"
#include "platform/msgbox.h"

std::string SaveFilePath(const char* name) { return std::string(g_szBaseDir) + "\\save\\" + name; }

bool WriteSaveFile(const char* name, const std::vector<uint8_t>& image, const char* failText, const char* caption) {
  const std::string path = SaveFilePath(name);
  if (!plat::WriteFileAtomic(path.c_str(), image.data(), image.size())) {
    plat::MessageBox(g_hWnd, failText, caption, plat::MB_OK);
    return false;
  }
  return true;
}

SaveRead ReadSaveFile(const char* name, std::vector<uint8_t>* out, size_t maxBytes) {
  out->clear();
  const std::string path = SaveFilePath(name);
  if (!plat::FileExists(path.c_str())) return SaveRead::kMissing;
  plat::File f;
  if (!f.Open(path.c_str())) return SaveRead::kFailed;
  const int64_t size = f.Size();
  if (size < 0) return SaveRead::kFailed;
  // No file the program writes comes near the loaders' largest file; a larger one is not read
  // into memory at all.
  if (maxBytes == 0 && static_cast<uint64_t>(size) > WorkBuffer::kMaxSize) return SaveRead::kFailed;
  size_t n = static_cast<size_t>(size);
  if (maxBytes != 0) n = std::min(n, maxBytes);
  out->resize(n);
  if (f.ReadAt(0, out->data(), n) != static_cast<int64_t>(n)) {
    out->clear();
    return SaveRead::kFailed;
  }
  return SaveRead::kRead;
}

bool MoveSaveFileAside(const char* name) {
  const std::string path = SaveFilePath(name);
  const std::string bad = path + ".bad";
  return plat::RenameFile(path.c_str(), bad.c_str());
}

void RemoveSaveTemporaries() { plat::RemoveStaleTempFiles((std::string(g_szBaseDir) + "\\save").c_str()); }

void ShowSaveReadError(const char* text) { plat::MessageBox(g_hWnd, text, "エラー", plat::MB_OK); }
