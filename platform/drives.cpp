/*
 * Maps drive letters from D: upwards to the folders where discs are mounted. CdMounts supplies the
 * ordered list, from the given mounts or the system's mount table, and a letter is simply an index
 * into it. The list is built anew at each query, so a letter can change its meaning when mounts
 * come or go. The mutex guards only the given list and its flag.
 */
#include "platform/drives.h"

#include <fstream>
#include <mutex>
#include <sstream>

#include "platform/backend.h"

namespace plat {

namespace {

std::mutex g_mutex;
bool g_given = false;
std::vector<std::string> g_given_mounts;

// Octal escapes of /proc/self/mounts ("\040" for a blank).
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // Three characters must follow the backslash. For "\040" v goes 0, 4, 32, which is a blank; a
    // sequence with a non-octal digit is copied as it stands, backslash first.
    if (s[i] == '\\' && i + 3 < s.size()) {
      int v = 0;
      bool ok = true;
      for (int k = 1; k <= 3; ++k) {
        char c = s[i + k];
        if (c < '0' || c > '7') ok = false;
        v = v * 8 + (c - '0');
      }
      if (ok) {
        out += static_cast<char>(v);
        i += 3;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

std::vector<std::string> CdMounts() {
  {
    std::lock_guard<std::mutex> lk(g_mutex);
    // Headless, the host's mounts are not read even if no list was given; the result is then
    // empty.
    if (g_given || IsHeadless()) return g_given_mounts;
  }
  std::vector<std::string> out;
  std::ifstream in("/proc/self/mounts");
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream f(line);
    std::string dev, dir, type;
    // The fields are device, folder and type, parted by blanks. Blanks inside a folder name are
    // escaped, so unescaping has to wait until the line is split.
    if (f >> dev >> dir >> type && (type == "iso9660" || type == "udf")) out.push_back(Unescape(dir));
  }
  return out;
}

// Index of a letter in the mount list, in either case: 'D' and 'd' give 0, 'F' gives 2. Anything
// outside D to Z gives -1.
int IndexOf(char letter) {
  char up = (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
  if (up < 'D' || up > 'Z') return -1;
  return up - 'D';
}

}  // namespace

UINT GetDriveType(const char* root) {
  if (!root || !root[0] || root[1] != ':') return DRIVE_NO_ROOT_DIR;
  char up = (root[0] >= 'a' && root[0] <= 'z') ? static_cast<char>(root[0] - 'a' + 'A') : root[0];
  if (up == 'C') return DRIVE_FIXED;
  int i = IndexOf(up);
  if (i < 0 || static_cast<size_t>(i) >= CdMounts().size()) return DRIVE_NO_ROOT_DIR;
  return DRIVE_CDROM;
}

bool DriveHostFolder(char letter, std::string* host) {
  int i = IndexOf(letter);
  std::vector<std::string> mounts = CdMounts();
  if (i < 0 || static_cast<size_t>(i) >= mounts.size()) return false;
  *host = mounts[static_cast<size_t>(i)];
  return true;
}

namespace headless {
void SetCdDrives(const std::vector<std::string>& hostMounts) {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_given_mounts = hostMounts;
  g_given = true;
}
void ResetDrives() {
  std::lock_guard<std::mutex> lk(g_mutex);
  g_given_mounts.clear();
  g_given = false;
}
void ResetRegistry();
void ResetSystemStores() {
  ResetDrives();
  ResetRegistry();
}
}  // namespace headless

}  // namespace plat
