#include "gfx/CArc.h"

#include <algorithm>
#include <cstring>

#include "platform/cp932.h"

namespace {

CArc::DriveQuery g_driveQuery = nullptr;

uint32_t U32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

std::shared_ptr<const plat::File> OpenShared(const char* path) {
  auto f = std::make_shared<plat::File>();
  if (!f->Open(path, plat::File::kRead)) return nullptr;
  return f;
}

// The quick test on the first two bytes, as signed bytes: equal, or both exactly 0x20 apart in
// the same direction (both letters of the other case).
bool QuickMatch(const char* name, const char* entry) {
  int a0 = static_cast<signed char>(name[0]);
  int a1 = name[0] ? static_cast<signed char>(name[1]) : 0;
  int e0 = static_cast<signed char>(entry[0]);
  int e1 = static_cast<signed char>(entry[1]);
  int d0 = a0 - e0, d1 = a1 - e1;
  return (d0 == 0 && d1 == 0) || (d0 == 0x20 && d1 == 0x20) || (d0 == -0x20 && d1 == -0x20);
}

// Entry names are compared as text ending at their NUL or at the end of the 32-byte field,
// whichever comes first; a searched name longer than the field matches nothing (see Find).
bool FullMatch(const char* name, const char* entry) { return plat::CompareNoCaseN(name, entry, 32) == 0; }

}  // namespace

bool ArcMemberReader::Seek(int64_t pos) {
  if (!file_ || pos < 0 || pos > size_) return false;
  pos_ = static_cast<uint32_t>(pos);
  return true;
}

int64_t ArcMemberReader::Read(void* buf, size_t n) {
  if (!file_) return -1;
  size_t want = std::min<size_t>(n, size_ - pos_);
  if (want == 0) return 0;
  int64_t r = file_->ReadAt(static_cast<int64_t>(start_) + pos_, buf, want);
  if (r < 0) return -1;
  pos_ += static_cast<uint32_t>(r);
  return r;
}

void ArcMemberReader::Close() {
  file_.reset();
  start_ = size_ = pos_ = 0;
}

void CArc::SetDriveQuery(DriveQuery query) { g_driveQuery = query; }

int CArc::Open(const char* path, int mode) {
  if (!path) return 0;
  if (mode == 1) SetChunkFromDrive(path[0]);
  Close();
  m_pFile = OpenShared(path);
  if (!m_pFile) return 0;
  m_szPath = path;
  m_Index.clear();
  m_Header = {};

  uint8_t head[kHeaderSize];
  if (ReadRaw(0, head, kHeaderSize) != kHeaderSize) return 0;
  ArcHeader header{U32(head + 4), U32(head + 8)};
  // An index that claims more bytes than the file holds is a damaged archive: it is not read,
  // and the archive stays open with no members (as when the header cannot be read).
  int64_t fileSize = m_pFile->Size();
  if (fileSize < kHeaderSize || header.indexSize > static_cast<uint64_t>(fileSize) - kHeaderSize) return 0;
  std::vector<uint8_t> raw(header.indexSize);
  if (header.indexSize && ReadRaw(kHeaderSize, raw.data(), header.indexSize) != header.indexSize) return 0;

  m_Header = header;
  m_Index.resize(header.indexSize / kEntrySize);
  for (size_t i = 0; i < m_Index.size(); ++i) {
    const uint8_t* p = raw.data() + i * kEntrySize;
    std::memcpy(m_Index[i].name, p, 32);
    m_Index[i].offset = U32(p + 32);
    m_Index[i].size = U32(p + 36);
  }
  return 1;
}

int CArc::Reopen() {
  Close();
  if (m_szPath.empty()) return 0;
  m_pFile = OpenShared(m_szPath.c_str());
  return m_pFile ? 1 : 0;
}

int CArc::Close() {
  m_pFile.reset();
  return 1;
}

int64_t CArc::ReadRaw(uint64_t pos, void* buf, uint32_t size) const {
  if (!m_pFile) return -1;
  uint32_t chunk = Chunk();
  uint32_t done = 0;
  while (done < size) {
    uint32_t piece = std::min(chunk, size - done);
    int64_t r = m_pFile->ReadAt(static_cast<int64_t>(pos + done), static_cast<uint8_t*>(buf) + done, piece);
    if (r != piece) return -1;
    done += piece;
  }
  return size;
}

// Up to four passes; the first entry that matches ends the search and becomes the cursor:
// 1. cursor..end, quick test and full comparison; 2. 0..end, the same;
// 3. cursor..end, full comparison alone; 4. 0..end, full comparison alone.
// The quick passes come first so that a name spelled like the entry is found before a
// differently cased twin. A miss leaves the cursor at the entry count.
int CArc::Find(const char* name) {
  if (!m_pFile || !name) return -1;
  uint32_t count = static_cast<uint32_t>(m_Index.size());
  uint32_t start = m_nLastHit;
  if (strnlen(name, 33) <= 32) {
    for (int pass = 0; pass < 4; ++pass) {
      bool quick = pass < 2;
      uint32_t from = (pass % 2 == 0) ? start : 0;
      for (uint32_t i = from; i < count; ++i) {
        const char* e = m_Index[i].name;
        if (quick && !QuickMatch(name, e)) continue;
        if (!FullMatch(name, e)) continue;
        m_nLastHit = i;
        return static_cast<int>(i);
      }
    }
  }
  m_nLastHit = count;
  return -1;
}

int64_t CArc::GetSize(const char* name) {
  int i = Find(name);
  m_nLastHit = static_cast<uint32_t>(i);
  return i < 0 ? -1 : static_cast<int64_t>(m_Index[i].size);
}

int64_t CArc::Read(const char* name, void* buf, size_t cap) {
  int i = Find(name);
  m_nLastHit = static_cast<uint32_t>(i);
  if (i < 0 || !buf || m_Index[i].size > cap) return -1;
  const ArcEntry& e = m_Index[i];
  return ReadRaw(MemberPosition(e), buf, e.size);
}

int CArc::SeekTo(const char* name, ArcMemberReader* out) {
  int i = Find(name);
  m_nLastHit = static_cast<uint32_t>(i);
  if (i < 0 || !out) return 0;
  out->file_ = m_pFile;
  out->start_ = MemberPosition(m_Index[i]);
  out->size_ = m_Index[i].size;
  out->pos_ = 0;
  return 1;
}

uint32_t CArc::SetChunkFromDrive(char driveLetter) {
  uint32_t sectorsPerCluster = 0, bytesPerSector = 0;
  if (!g_driveQuery || !g_driveQuery(driveLetter, &sectorsPerCluster, &bytesPerSector)) return 0;
  if (sectorsPerCluster == 0xFFFF || bytesPerSector == 0) return 0;
  m_nChunk = bytesPerSector;
  return m_nChunk;
}
