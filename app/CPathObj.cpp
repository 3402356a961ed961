/*
 * Splits a CP932 path into drive, directory, name and extension, and joins the parts again after
 * an edit. SplitPath does the scan; the object keeps the full path beside its parts, Split
 * refreshing the parts and Rebuild the path. The path constructor leaves the parts empty, so the
 * getters split on demand when the part they test is empty, while SetPath splits at once.
 */
#include "app/CPathObj.h"

#include <cstring>

#include "platform/cp932.h"

namespace {

constexpr size_t kPartBuffer = 256;

// cap must not exceed kPartBuffer, the size of the stack buffer.
std::string Cut(const char* begin, const char* end, size_t cap) {
  std::string part(begin, end);
  char buf[kPartBuffer];
  plat::CopyCut(buf, cap, part);
  return buf;
}

bool IsSep(char c) { return c == '\\' || c == '/'; }

}  // namespace

// For example C:\data\a.b.txt gives C:, \data\, a.b and .txt.
void SplitPath(const char* path, std::string* drive, std::string* dir, std::string* name, std::string* ext) {
  const char* p = path ? path : "";
  const char* end = p + std::strlen(p);
  drive->clear();
  if (p[0] != '\0' && !plat::IsLeadByte(static_cast<unsigned char>(p[0])) && p[1] == ':') {
    *drive = std::string(p, 2);
    p += 2;
  }
  // The last separator and the last '.' after it, stepping over double-byte characters.
  const char* lastSep = nullptr;
  const char* lastDot = nullptr;
  for (const char* q = p; q < end; q += plat::CharLen(q, end)) {
    if (IsSep(*q)) {
      lastSep = q;
      // A dot in a folder name is no extension: a.b\c gives the name c and an empty extension.
      lastDot = nullptr;
    } else if (*q == '.') {
      lastDot = q;
    }
  }
  const char* nameStart = lastSep ? lastSep + 1 : p;
  *dir = Cut(p, nameStart, kPartBuffer);
  const char* nameEnd = lastDot ? lastDot : end;
  *name = Cut(nameStart, nameEnd, kPartBuffer);
  *ext = Cut(nameEnd, end, kPartBuffer);
}

CPathObj::CPathObj() { m_strPath.reserve(260); }

CPathObj::CPathObj(const char* path) : CPathObj() { m_strPath = path ? path : ""; }

void CPathObj::SetPath(const char* path) {
  m_strPath = path ? path : "";
  Split();
}

void CPathObj::SetPath(const std::string& path) { SetPath(path.c_str()); }

void CPathObj::Split() { SplitPath(m_strPath.c_str(), &m_strDrive, &m_strDir, &m_strName, &m_strExt); }

void CPathObj::Rebuild() { m_strPath = m_strDrive + m_strDir + m_strName + m_strExt; }

const char* CPathObj::GetDirectory() {
  // A path without a drive is split again at each call, which only derives the same parts anew.
  if (m_strDrive.empty()) Split();
  m_strScratch = m_strDrive + m_strDir;
  return m_strScratch.c_str();
}

const char* CPathObj::GetFileName() {
  if (m_strName.empty()) Split();
  m_strScratch = m_strName + m_strExt;
  return m_strScratch.c_str();
}

// Drive and directory of the argument are dropped: x\new.bmp set on C:\a\old.txt gives
// C:\a\new.bmp.
void CPathObj::SetFileName(const char* nameWithExt) {
  if (m_strName.empty()) Split();
  std::string drive, dir;
  SplitPath(nameWithExt, &drive, &dir, &m_strName, &m_strExt);
  if (!m_strExt.empty() && m_strExt[0] != '.') m_strExt.insert(0, ".");
  Rebuild();
}

void CPathObj::SetExtension(const char* ext) {
  m_strExt = ext ? ext : "";
  if (!m_strExt.empty() && m_strExt[0] != '.') m_strExt.insert(0, ".");
  Rebuild();
}

// With img, the path C:\a\b.txt becomes C:\a\img\b.txt.
void CPathObj::AppendDirectory(const char* sub) {
  if (m_strDir.empty()) Split();
  // The directory's own last character decides, so a trail byte 0x5C does not count as '\'.
  const char* last = nullptr;
  for (const char* q = m_strDir.c_str(); *q; q += plat::CharLen(q)) last = q;
  if (!last || !IsSep(*last) || plat::CharLen(last) != 1) m_strDir += '\\';
  std::string s = sub ? sub : "";
  m_strDir += s;
  if (!s.empty()) {
    const char* l = nullptr;
    for (const char* q = s.c_str(); *q; q += plat::CharLen(q)) l = q;
    if (!(l && IsSep(*l) && plat::CharLen(l) == 1)) m_strDir += '\\';
  }
  Rebuild();
}
