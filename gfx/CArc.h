#pragma once
// The reader of one resource archive (.QVA): a 273-byte header (bytes 4..7 the data base, 8..11
// the index size), the index of 40-byte entries right behind it, and the members' bytes at
// data base + member offset (an unsigned 32-bit position, so an archive may be 4 GiB long).
// The whole index is kept in memory; no member is cached. There is no writer in the program.
//
// Reads are positioned (each reader has its own offset), so the sound threads can stream members
// through ArcMemberReader while the main thread reads others from the same file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/file.h"

struct ArcHeader {
  uint32_t dataBase = 0;   // added to every member offset
  uint32_t indexSize = 0;  // bytes, 40 per member
};

struct ArcEntry {
  char name[32];  // with extension, no folder; NUL-terminated within the 32 bytes as stored
  uint32_t offset;
  uint32_t size;
};

// A member read in place with a read position of its own. It keeps the archive's file open
// while it lives, so closing the archive never pulls the file from under a streaming thread.
class ArcMemberReader {
 public:
  bool IsOpen() const { return file_ != nullptr; }
  int64_t Size() const { return size_; }
  int64_t Tell() const { return pos_; }
  // Moves the read position within 0..Size(); false (and nothing moves) outside it.
  bool Seek(int64_t pos);
  // Up to n bytes from the position, never past the member's end; 0 at the end, -1 on error.
  int64_t Read(void* buf, size_t n);
  void Close();

 private:
  friend class CArc;
  std::shared_ptr<const plat::File> file_;
  uint32_t start_ = 0;
  uint32_t size_ = 0;
  uint32_t pos_ = 0;
};

class CArc {
 public:
  static constexpr uint32_t kHeaderSize = 273;
  static constexpr uint32_t kEntrySize = 40;
  static constexpr uint32_t kDefaultChunk = 32768;

  CArc() = default;
  ~CArc() { Close(); }
  CArc(const CArc&) = delete;
  CArc& operator=(const CArc&) = delete;

  // Opens the archive and reads its header and index. Mode 1 (the voice archive on a disc) first
  // sets the read chunk from the drive of the path's first character. 1 on success, else 0.
  int Open(const char* path, int mode);
  // Opens the file again after Close, keeping the header, index, cursor and chunk. 1 or 0.
  int Reopen();
  int Close();  // 1 always
  bool IsOpen() const { return m_pFile != nullptr; }

  // Reads size bytes at file position pos in pieces of at most the read chunk. size or -1; a
  // piece that fails or ends early (a truncated archive) is a failure.
  int64_t ReadRaw(uint64_t pos, void* buf, uint32_t size) const;

  int GetCount() const { return static_cast<int>(m_Index.size()); }
  // The member's index or -1 (see the search passes in CArc.cpp). Moves the last-hit cursor.
  int Find(const char* name);
  // The member's size, or -1 when it is absent. The cursor becomes the Find result, -1 included.
  int64_t GetSize(const char* name);
  // Reads the whole member into buf, which holds cap bytes. The size read, or -1 when the member
  // is absent, larger than cap, or cannot be read whole.
  int64_t Read(const char* name, void* buf, size_t cap);
  // Opens the member for reading in place. 1, or 0 when it is absent or the archive not open.
  int SeekTo(const char* name, ArcMemberReader* out);
  // The read chunk from the drive's bytes per sector; the new chunk, or 0 (chunk unchanged) when
  // the drive cannot be asked or reports 65535 sectors per cluster.
  uint32_t SetChunkFromDrive(char driveLetter);

  // What the sound sources read after a Find.
  const ArcEntry* Entry(int i) const { return i >= 0 && i < GetCount() ? &m_Index[i] : nullptr; }
  uint32_t DataBase() const { return m_Header.dataBase; }
  uint32_t LastHit() const { return m_nLastHit; }
  uint32_t Chunk() const { return m_nChunk ? m_nChunk : kDefaultChunk; }
  // Position of a member's first byte: data base + offset, as an unsigned 32-bit value.
  uint32_t MemberPosition(const ArcEntry& e) const { return m_Header.dataBase + e.offset; }

  // The free-space figures of a drive's root folder, from the layer's drive table. Unset, every
  // drive counts as having no medium.
  using DriveQuery = bool (*)(char driveLetter, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector);
  static void SetDriveQuery(DriveQuery query);

 private:
  ArcHeader m_Header;
  std::shared_ptr<const plat::File> m_pFile;
  std::vector<ArcEntry> m_Index;
  uint32_t m_nLastHit = 0;
  uint32_t m_nChunk = 0;
  std::string m_szPath;
};
