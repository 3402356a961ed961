/*
 * Builds the two candidate names, reads the first one found into the shared work buffer g_WorkBufA
 * and hands those bytes to the writer. The archive is asked only when neither loose file opens. A
 * refused name, a missing file or a failed read shows a message box and writes nothing.
 */
#include "gfx/GrpExportBmp.h"

#include <cstring>
#include <string>

#include "base/WriteBmpFile.h"
#include "base/globals.h"
#include "gfx/CArc.h"
#include "platform/cp932.h"
#include "platform/file.h"
#include "platform/msgbox.h"

namespace {

void Refuse(const std::string& what, const char* caption) {
  plat::MessageBox(g_hWnd, ("不正なグラフィック指定：" + what).c_str(), caption, plat::MB_OK);
}

// A script-given name names a file of GRP\, never a path: no separator, drive or "..".
bool IsPlainName(const char* name) {
  for (const char* p = name; *p; p += plat::CharLen(p)) {
    // The second byte of a cp932 character can equal '\\' (表 is 95 5C), so two-byte characters are
    // stepped over whole.
    if (plat::CharLen(p) == 2) continue;
    if (*p == '\\' || *p == '/' || *p == ':' || (p[0] == '.' && p[1] == '.')) return false;
  }
  return true;
}

}  // namespace

void GrpExportBmp(const char* name, CArc* arc) {
  if (!name) return;
  if (!IsPlainName(name)) {
    Refuse(name, "ファイルオープンエラー");
    return;
  }
  // With an extension both candidates are the same name: "a.bmp" is looked up as it stands, while
  // "a" gives "a.abm" and "a.bmp".
  const bool hasExt = std::strchr(name, '.') != nullptr;
  const std::string abm = hasExt ? name : std::string(name) + ".abm";
  const std::string bmp = hasExt ? name : std::string(name) + ".bmp";
  const std::string abmPath = std::string(g_szBaseDir) + "\\GRP\\" + abm;
  const std::string bmpPath = std::string(g_szBaseDir) + "\\GRP\\" + bmp;
  plat::File abmFile, bmpFile;
  abmFile.Open(abmPath.c_str(), plat::File::kRead);
  bmpFile.Open(bmpPath.c_str(), plat::File::kRead);

  const std::string* found = nullptr;
  // Stays -1 when no buffer could be reserved, so that case ends in the same read error as a
  // failed read.
  int64_t size = -1;
  if (abmFile.IsOpen() || bmpFile.IsOpen()) {
    plat::File& f = abmFile.IsOpen() ? abmFile : bmpFile;
    const std::string& path = abmFile.IsOpen() ? abmPath : bmpPath;
    found = abmFile.IsOpen() ? &abm : &bmp;
    int64_t want = f.Size();
    uint8_t* buf = want >= 0 ? g_WorkBufA.Reserve(static_cast<size_t>(want)) : nullptr;
    // Only the bytes read are passed on: a short read must not store stale work-buffer bytes.
    if (buf) size = f.ReadAt(0, buf, static_cast<size_t>(want));
    if (size < 0) {
      Refuse(path, "ファイルリードエラー");
      return;
    }
  } else {
    if (arc && arc->GetSize(abm.c_str()) != -1) found = &abm;
    else if (arc && arc->GetSize(bmp.c_str()) != -1) found = &bmp;
    if (!found) {
      Refuse(name, "ファイルオープンエラー");
      return;
    }
    // A found name implies a non-null arc, since only the two tests above set it in this branch.
    int64_t want = arc->GetSize(found->c_str());
    uint8_t* buf = g_WorkBufA.Reserve(static_cast<size_t>(want));
    if (buf) size = arc->Read(found->c_str(), buf, static_cast<size_t>(want));
    if (size < 0) {
      Refuse(*found, "ファイルリードエラー");
      return;
    }
  }
  abmFile.Close();
  bmpFile.Close();
  // The candidate's name is passed, not the script's, so the extension that matched goes with the
  // bytes.
  WriteBmpFile(nullptr, found->c_str(), g_WorkBufA.data(), static_cast<uint32_t>(size));
}
