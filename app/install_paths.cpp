#include "app/install_paths.h"

#include <cstdio>
#include <cstring>

#include "base/error_box.h"
#include "platform/cp932.h"
#include "platform/drives.h"
#include "platform/file.h"
#include "platform/process.h"
#include "platform/profile.h"
#include "platform/registry.h"

char g_szIniBuf[4096];

namespace {

constexpr size_t kMaxPath = 261;  // bytes of a path buffer, terminator included
const char kVoiceName[] = "CV.QVA";

bool CanOpen(const char* path) {
  plat::File f;
  return f.Open(path, plat::File::kRead);
}

// A registry string read into a 261-byte buffer; false when missing, not a string, longer than
// the buffer or not terminated inside it.
bool QueryString(plat::HKEY key, const char* name, std::string* out) {
  plat::BYTE buf[kMaxPath];
  plat::DWORD type = 0, size = sizeof buf;
  if (plat::RegQueryValueEx(key, name, &type, buf, &size) != plat::ERROR_SUCCESS || type != plat::REG_SZ) return false;
  const void* nul = std::memchr(buf, 0, size);
  if (!nul) return false;
  out->assign(reinterpret_cast<const char*>(buf));
  return true;
}

// A data folder counts only when the data path and the voice archive's path in it both fit a
// path buffer; otherwise the registered folder is treated as missing.
bool FitsAsDataFolder(const std::string& folder, const std::string& fileName) {
  return folder.size() + fileName.size() < kMaxPath && folder.size() + 1 + sizeof kVoiceName <= kMaxPath;
}

}  // namespace

int InitInstallPaths(InstallPaths* p) {
  char exe[kMaxPath];
  plat::CopyCut(exe, sizeof exe, plat::ExecutablePathCp932());
  p->m_cExePath.SetPath(exe);
  p->m_nInstallType = 1;
  p->m_cDataPath.SetPath(exe);
  ReadSetupIniAndRegistry(p);
  return 1;
}

void ReadSetupIniAndRegistry(InstallPaths* p) {
  char disc[kMaxPath] = {};
  int onDisc = FindFileOnCdDrives(p, "%s\\setup.ini", disc, sizeof disc);
  std::string beside = std::string(p->m_cExePath.GetDirectory()) + "setup.ini";
  plat::CopyCut(p->m_szSetupIni, sizeof p->m_szSetupIni, beside);
  // The copy beside the program wins; a disc's copy is used only when there is none.
  if (!CanOpen(p->m_szSetupIni) || beside.size() >= kMaxPath) {
    if (!onDisc) {
      ShowErrorBox("初期化ファイルが開けませんでした。");
      return;
    }
    plat::CopyCut(p->m_szSetupIni, sizeof p->m_szSetupIni, disc);
  }
  plat::GetPrivateProfileString("Reg", "SubKey", "0", g_szIniBuf, sizeof g_szIniBuf, p->m_szSetupIni);
  if (std::strcmp(g_szIniBuf, "0") == 0) {
    ShowErrorBox("初期化ファイルのレジストリ指定で失敗しました。");
    return;
  }
  std::string keyPath = std::string("Software\\Tovar\\") + g_szIniBuf;
  plat::HKEY key = nullptr;
  if (plat::RegCreateKeyEx(plat::HKEY_CURRENT_USER, keyPath.c_str(), &key) != plat::ERROR_SUCCESS) {
    p->m_cDataPath.SetPath(p->m_cExePath.Path());
    p->m_nInstallType = 1;
    return;
  }
  std::string exeFile = p->m_cExePath.GetFileName();
  std::string folder;
  if (QueryString(key, "Path", &folder) && FitsAsDataFolder(folder, exeFile))
    p->m_cDataPath.SetPath(folder + exeFile);
  else
    p->m_cDataPath.SetPath(p->m_cExePath.Path());

  plat::DWORD type = 0, instType = 0, size = sizeof instType;
  p->m_nInstallType = 1;
  if (plat::RegQueryValueEx(key, "InstType", &type, reinterpret_cast<plat::BYTE*>(&instType), &size) ==
          plat::ERROR_SUCCESS &&
      type == plat::REG_DWORD && size == 4 && instType == 1)
    p->m_nInstallType = 0;

  std::string exeName;
  if (QueryString(key, "Exe", &exeName)) {
    p->m_strExeName = exeName;
    p->m_cDataPath.SetFileName(exeName.c_str());
  } else {
    p->m_strExeName = exeFile;
  }
  plat::RegCloseKey(key);
}

int FindFileOnCdDrives(const InstallPaths*, const char* format, char* out, size_t cap) {
  // This layer has no critical-error dialog to suppress: an empty drive simply does not open.
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    char root[3] = {letter, ':', '\0'};
    char candidate[kMaxPath];
    std::snprintf(candidate, sizeof candidate, format, root);
    if (plat::GetDriveType(root) != plat::DRIVE_CDROM) continue;
    plat::CopyCut(out, cap, candidate);
    if (CanOpen(candidate)) return 1;
  }
  return 0;
}

void FormVoiceArchivePath(InstallPaths* p, char* out, size_t cap) {
  if (p->m_nInstallType == 1) {
    // The directory already ends with '\': the path gets a doubled separator, which is accepted.
    std::string path = std::string(p->m_cDataPath.GetDirectory()) + "\\" + kVoiceName;
    plat::CopyCut(out, cap, path);
  } else {
    if (cap) out[0] = '\0';
    FindFileOnCdDrives(p, "%s\\CV.QVA", out, cap);
  }
}
