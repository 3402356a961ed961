/*
 * Gives the save files one shared way to be written, read, renamed when bad and cleared of
 * leftovers. Names are joined to the save folder under the base directory here, so callers pass
 * bare file names. Writing reports its own failure in a message box, while reading only returns a
 * status and leaves the message to the caller.
 */
#include "save/save_file.h"

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "platform/file.h"
#include "platform/msgbox.h"

std::string SaveFilePath(const char* name) { return std::string(g_szBaseDir) + "\\save\\" + name; }

bool WriteSaveFile(const char* name, const void* data, size_t size, const char* failText, const char* caption) {
  const std::string path = SaveFilePath(name);
  if (!plat::WriteFileAtomic(path.c_str(), data, size)) {
    plat::MessageBox(g_hWnd, failText, caption, plat::MB_OK);
    return false;
  }
  return true;
}

bool WriteSaveFile(const char* name, const std::vector<uint8_t>& image, const char* failText, const char* caption) {
  return WriteSaveFile(name, image.data(), image.size(), failText, caption);
}

SaveRead ReadSaveFile(const char* name, std::vector<uint8_t>* out, size_t maxBytes) {
  out->clear();
  const std::string path = SaveFilePath(name);
  // Told apart from kFailed so that a loader can create the file instead of moving it aside.
  if (!plat::FileExists(path.c_str())) return SaveRead::kMissing;
  plat::File f;
  if (!f.Open(path.c_str())) return SaveRead::kFailed;
  const int64_t size = f.Size();
  if (size < 0) return SaveRead::kFailed;
  // No file the program writes comes near the loaders' largest file; a larger one is not read
  // into memory at all.
  if (maxBytes == 0 && static_cast<uint64_t>(size) > WorkBuffer::kMaxSize) return SaveRead::kFailed;
  size_t n = static_cast<size_t>(size);
  // With a limit only the start of the file is read: maxBytes = 16 on a 5000-byte file gives 16
  // bytes, on a 10-byte file 10.
  if (maxBytes != 0) n = std::min(n, maxBytes);
  out->resize(n);
  // A short read counts as a failure, and the partly filled buffer is emptied.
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

namespace {
bool EndsWith(const std::string& s, const char* tail) {
  const size_t n = std::strlen(tail);
  // The size test keeps s.size() - n from wrapping below zero.
  return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// "file%02d.dat" or "file%02dc.dat" of the slots: file00 to file99 and file101.
bool IsSlotFileName(const std::string& name) {
  const bool thumbnail = EndsWith(name, "c.dat");
  if (name.rfind("file", 0) != 0 || !EndsWith(name, ".dat")) return false;
  // "file07c.dat" has 11 characters, and 11 - 4 - 5 leaves the two of "07". The subtraction cannot
  // wrap, as "file" and the ending share no characters.
  const std::string number = name.substr(4, name.size() - 4 - (thumbnail ? 5 : 4));
  if (number.size() < 2 || number.size() > 3) return false;
  for (char c : number)
    if (c < '0' || c > '9') return false;
  return number.size() == 2 || number == "101";
}

// The temporary names of older writers: "<saved file>.tmp" beside every saved file, and the
// slot writer's "file%02d.dat.new".
bool IsOlderTemporary(const std::string& name) {
  if (EndsWith(name, ".new")) {
    const std::string saved = name.substr(0, name.size() - 4);
    // Accepts "file07.dat.new" but not "file07c.dat.new".
    return IsSlotFileName(saved) && !EndsWith(saved, "c.dat");
  }
  if (!EndsWith(name, ".tmp")) return false;
  const std::string saved = name.substr(0, name.size() - 4);
  return saved == "system.dat" || saved == "global.dat" || saved == "readal.dat" || IsSlotFileName(saved);
}
}  // namespace

void RemoveSaveTemporaries() {
  const std::string folder = std::string(g_szBaseDir) + "\\save";
  plat::RemoveStaleTempFiles(folder.c_str());
  // Files set aside as .bad match neither older ending, so this loop leaves them in place.
  for (const std::string& name : plat::ListDirectory(folder.c_str()))
    if (IsOlderTemporary(name)) plat::DeleteRegularFile((folder + "\\" + name).c_str());
}

void ShowSaveReadError(const char* text) { plat::MessageBox(g_hWnd, text, "エラー", plat::MB_OK); }
