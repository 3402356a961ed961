#pragma once
// Drive letters. The CD-ROM drives are the iso9660 and udf mounts of /proc/self/mounts, lettered
// in order from D: (headless: the mount folders the test gives). A program path that starts with
// such a letter ("E:\setup.ini") reaches the files under that mount.
#include <string>
#include <vector>

#include "platform/win32.h"

namespace plat {

constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_CDROM = 5;

// "D:" or "D:\" -> DRIVE_CDROM when the letter names a disc drive; C: is the fixed drive.
UINT GetDriveType(const char* root);
// The host folder of a drive letter; false when the letter names no drive of ours.
bool DriveHostFolder(char letter, std::string* host);

namespace headless {
void SetCdDrives(const std::vector<std::string>& hostMounts);
}  // namespace headless

}  // namespace plat
