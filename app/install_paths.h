#pragma once
// Where the game is installed: the running program file, the registered data location and the
// kind of installation, from setup.ini (section "Reg", key "SubKey") and the registry values
// "Path", "InstType" and "Exe" under HKEY_CURRENT_USER\Software\Tovar\<SubKey>; and the place of
// the voice archive CV.QVA, which a partial installation leaves on the installation disc.
#include <cstddef>
#include <string>

#include "app/CPathObj.h"

// The fields of the game object that the installation paths fill.
struct InstallPaths {
  CPathObj m_cExePath;         // the running program file
  CPathObj m_cDataPath;        // a file path whose directory is the installation folder
  std::string m_strExeName;    // the program file name of the registry
  int m_nInstallType = 1;      // 1 full installation, 0 partial (voices on the disc)
  char m_szSetupIni[261] = {}; // the setup.ini that was read
  int m_bOsSupported = 1;      // the NT family (always, on this layer)
};

// The 4,096-byte buffer of the profile read.
extern char g_szIniBuf[4096];

// The program's path, a full installation with the program's folder as data folder, then
// ReadSetupIniAndRegistry. Always 1.
int InitInstallPaths(InstallPaths* paths);
void ReadSetupIniAndRegistry(InstallPaths* paths);
// For the drive letters A to Z in order: the format (one "%s" for the drive root "X:") filled
// in; on a CD-ROM drive the candidate goes to out and is tried for reading. 1 when a disc holds
// the file. Otherwise out holds the last CD-ROM drive's candidate, or is unchanged without one.
int FindFileOnCdDrives(const InstallPaths* paths, const char* format, char* out, size_t cap);
// The voice archive: "%s\CV.QVA" with the data folder for a full installation, the first disc
// that has it for a partial one (empty when the machine has no CD-ROM drive).
void FormVoiceArchivePath(InstallPaths* paths, char* out, size_t cap);
