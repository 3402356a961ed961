/*
 * Writes a block of bytes as a new file in the picture folder. An existing file that opens for
 * reading counts as success and ends the work early; otherwise the file is created, written in one
 * call and deleted again if that fails.
 */
#include "base/WriteBmpFile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "base/save_folder.h"
#include "base/error_box.h"
#include "base/globals.h"
#include "platform/cp932.h"
#include "platform/file.h"


int WriteBmpFile(const char* exeDir, const char* name, const void* bytes, uint32_t size) {
  if (!EnsureSaveFolderIn(exeDir, "bmp")) return 0;
  // The name comes from a script: only its last component is a file name of the folder.
  const char* sep = name ? plat::FindLastSeparator(name) : nullptr;
  // "a\b.bmp" becomes "b.bmp"; a null name becomes "" and is refused below.
  std::string leaf = sep ? sep + 1 : (name ? name : "");
  if (leaf.empty() || leaf == "." || leaf == "..") {
    ShowErrorBox("出力ＢＭＰファイルの生成に失敗しました。");
    return 0;
  }
  std::string path = std::string(g_szBaseDir) + "\\save\\bmp\\" + leaf;
  {
    plat::File existing;
    if (existing.Open(path.c_str(), plat::File::kRead)) return 1;
  }
  plat::File out;
  if (!out.Open(path.c_str(), plat::File::kCreate)) {
    ShowErrorBox("出力ＢＭＰファイルの生成に失敗しました。");
    return 0;
  }
  // No data counts as a failed write.
  bool written = size > 0 && bytes && out.Write(bytes, size);
  out.Close();
  if (!written) {
    plat::DeleteFile(path.c_str());
    ShowErrorBox("出力ＢＭＰファイルの書き込みに失敗しました。");
    return 0;
  }
  return 1;
}
