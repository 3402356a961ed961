/*
 * Builds the folder path, accepts whatever already has that name and otherwise creates it,
 * reporting a failure.
 */
#include "base/save_folder.h"

#include <cstdio>
#include <string>

#include "base/error_box.h"
#include "base/globals.h"
#include "platform/file.h"

int EnsureSaveFolderIn(const char* exeDir, const char* subFolder) {
  // "C:\game\" with "bmp" gives "C:\game\save\bmp"; g_szBaseDir lacks the final separator, so it
  // is added here.
  std::string base = exeDir ? std::string(exeDir) : std::string(g_szBaseDir) + "\\";
  char path[600];
  if (subFolder)
    std::snprintf(path, sizeof path, "%ssave\\%s", base.c_str(), subFolder);
  else
    std::snprintf(path, sizeof path, "%ssave", base.c_str());
  // The search finds a file of that name as well as a folder.
  if (plat::DirectoryExists(path) || plat::FileExists(path)) return 1;
  if (plat::CreateDirectory(path)) return 1;
  // Larger than path, to leave room for the wording around it.
  char text[700];
  std::snprintf(text, sizeof text, "指定のフォルダ %s が作成できません。", path);
  ShowErrorBox(text);
  return 0;
}
