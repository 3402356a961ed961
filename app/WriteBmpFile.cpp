#include "app/WriteBmpFile.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/error_box.h"
#include "app/globals.h"
#include "platform/cp932.h"
#include "platform/file.h"

namespace {

// save\<sub>, made when missing (one level: the start-up has made save\ itself). Like the
// game's folder check, anything of that name counts as there: a file named so makes the export
// fail when its picture file is created, not here.
bool EnsureSaveSubFolder(const char* sub) {
  std::string path = std::string(g_szBaseDir) + "\\save\\" + sub;
  if (plat::DirectoryExists(path.c_str()) || plat::FileExists(path.c_str()) || plat::CreateDirectory(path.c_str()))
    return true;
  char text[600];
  std::snprintf(text, sizeof text, "指定のフォルダ %s が作成できません。", path.c_str());
  ShowErrorBox(text);
  return false;
}

}  // namespace

int WriteBmpFile(CZorBase*, const char* name, const void* bytes, uint32_t size) {
  if (!EnsureSaveSubFolder("bmp")) return 0;
  // The name comes from a script: only its last component is a file name of the folder.
  const char* sep = name ? plat::FindLastSeparator(name) : nullptr;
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
  bool written = size > 0 && bytes && out.Write(bytes, size);
  out.Close();
  if (!written) {
    plat::DeleteFile(path.c_str());
    ShowErrorBox("出力ＢＭＰファイルの書き込みに失敗しました。");
    return 0;
  }
  return 1;
}
