#include "gfx/CArc.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "gfx/resource_file.h"
#include "platform/fault.h"
#include "tests/support/arc_writer.h"
#include "tests/support/temp_dir.h"

namespace {

using zor_test::ArcMember;

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class CArcTest : public ::testing::Test {
 protected:
  // Opens an archive of the members; names are stored as given.
  void OpenWith(const std::vector<ArcMember>& members) {
    path_ = dir_ / "TEST.QVA";
    ASSERT_TRUE(zor_test::WriteArchiveFile(path_, members));
    ASSERT_EQ(arc_.Open(path_.c_str(), 0), 1);
  }
  std::string ReadMember(const char* name) {
    int64_t size = arc_.GetSize(name);
    if (size < 0) return "<absent>";
    std::string out(static_cast<size_t>(size), '\0');
    if (arc_.Read(name, out.data(), out.size()) != size) return "<failed>";
    return out;
  }
  zor_test::TempDir dir_;
  std::string path_;
  CArc arc_;
};

TEST_F(CArcTest, ReadsMembersByName) {
  OpenWith({{"ev01a.cmp", Bytes("first")}, {"EV01B.CMP", Bytes("second member")}, {"empty.txt", {}}});
  EXPECT_EQ(arc_.GetCount(), 3);
  EXPECT_EQ(ReadMember("ev01a.cmp"), "first");
  EXPECT_EQ(ReadMember("ev01b.cmp"), "second member");
  EXPECT_EQ(ReadMember("EMPTY.TXT"), "");
  EXPECT_EQ(ReadMember("ev01c.cmp"), "<absent>");
  EXPECT_EQ(ReadMember("ev01a"), "<absent>");  // stored and searched with the extension
  char small[4];
  EXPECT_EQ(arc_.Read("EV01B.CMP", small, sizeof small), -1);  // bigger than the buffer
}

// Which entry each search finds, with the cursor carried from search to search.
TEST_F(CArcTest, SearchPassesAndTheLastHitCursor) {
  OpenWith({{"aB.x", Bytes("0")}, {"Ab.x", Bytes("1")}, {"zz.x", Bytes("2")}, {"\x83\x41.bmp", Bytes("3")},
            {"Kk.x", Bytes("4")}, {"kk.x", Bytes("5")}});
  struct Step {
    const char* name;
    int expect;
  } steps[] = {
      {"Ab.x", 1},  // same spelling beats the earlier twin "aB.x" (which fails the quick test)
      {"AB.X", 1},  // no quick match anywhere: full comparison from the cursor (1)
      {"zz.x", 2},
      {"AB.X", 0},  // nothing matches after the cursor (2): pass 4 from the first entry
      {"KK.X", 5},  // both bytes 0x20 below those of "kk.x": the quick passes find it before "Kk.x"
      {"kK.x", 5},  // no quick match: full comparison from the cursor finds the twin it hit last
      {"aB.x", 0},
      {"kK.x", 4},  // the same search from another cursor finds the other twin
      {"nothing", -1},
      {"AB.X", 0},  // right after a miss the search begins at the first entry
      {"\x83\x41.BMP", 3},   // letters after a double-byte character still fold
      {"\x83\x61.bmp", -1},  // but the trail byte 0x41 is not the letter 'A': no fold
  };
  for (const Step& s : steps) {
    EXPECT_EQ(arc_.Find(s.name), s.expect) << s.name;
    EXPECT_EQ(arc_.LastHit(), s.expect < 0 ? 6u : static_cast<uint32_t>(s.expect)) << s.name;
  }
  // GetSize, Read and SeekTo leave the cursor at -1 after a miss, which empties the passes that
  // start at the cursor; the next search still finds its entry.
  EXPECT_EQ(arc_.GetSize("missing"), -1);
  EXPECT_EQ(arc_.LastHit(), 0xFFFFFFFFu);
  EXPECT_EQ(arc_.Find("zz.x"), 2);
}

TEST_F(CArcTest, NamesFillingTheWholeField) {
  std::string full(32, 'N');
  std::vector<zor_test::ArcIndexEntry> entries(2);
  std::memcpy(entries[0].name.data(), full.data(), 32);  // no terminator within the 32 bytes
  entries[0].offset = 0, entries[0].size = 3;
  entries[1] = zor_test::MakeEntry("next.x", 3, 1);
  std::vector<uint8_t> file = zor_test::WriteArchiveHead(273 + 80, 80, entries);
  for (char c : std::string("abcd")) file.push_back(static_cast<uint8_t>(c));
  path_ = dir_ / "T.QVA";
  WriteFile(path_, file);
  ASSERT_EQ(arc_.Open(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadMember(std::string(32, 'n').c_str()), "abc");
  EXPECT_EQ(arc_.Find((full + "\x01").c_str()), -1);  // the lookup stops at the field's end
  EXPECT_EQ(arc_.Find((full + "next.x").c_str()), -1);
  EXPECT_EQ(arc_.Find(std::string(31, 'N').c_str()), -1);
  EXPECT_EQ(ReadMember("NEXT.X"), "d");
}

TEST_F(CArcTest, DamagedAndEmptyArchives) {
  struct Case {
    const char* what;
    std::vector<uint8_t> file;
    int open;
    int count;
  };
  std::vector<uint8_t> twoEntries = zor_test::WriteArchive({{"a.x", Bytes("aa")}, {"b.x", Bytes("bb")}});
  std::vector<uint8_t> claimsMore = twoEntries;
  claimsMore[9] = 0x10;  // index size 4096 + 80: more than the file holds
  std::vector<uint8_t> cutIndex(twoEntries.begin(), twoEntries.begin() + 273 + 60);
  std::vector<uint8_t> oddIndex = zor_test::WriteArchiveHead(273 + 45, 45, {zor_test::MakeEntry("a.x", 0, 0)});
  oddIndex.resize(273 + 45);
  const Case cases[] = {
      {"header only, no members", zor_test::WriteArchiveHead(273, 0, {}), 1, 0},
      {"index larger than the file", claimsMore, 0, 0},
      {"index cut short", cutIndex, 0, 0},
      {"header cut short", std::vector<uint8_t>(twoEntries.begin(), twoEntries.begin() + 200), 0, 0},
      {"empty file", {}, 0, 0},
      {"partial entry at the end of the index", oddIndex, 1, 1},
  };
  for (const Case& c : cases) {
    std::string p = dir_ / "D.QVA";
    WriteFile(p, c.file);
    CArc arc;
    EXPECT_EQ(arc.Open(p.c_str(), 0), c.open) << c.what;
    EXPECT_EQ(arc.GetCount(), c.count) << c.what;
    if (!c.count) {
      EXPECT_EQ(arc.Find("a.x"), -1) << c.what;
    }
  }
  CArc missing;
  EXPECT_EQ(missing.Open((dir_ / "NONE.QVA").c_str(), 0), 0);
  ArcMemberReader r;
  EXPECT_EQ(missing.Find("a.x"), -1);
  EXPECT_EQ(missing.GetSize("a.x"), -1);
  EXPECT_EQ(missing.SeekTo("a.x", &r), 0);
  EXPECT_EQ(missing.Reopen(), 0);
}

TEST_F(CArcTest, ShortMemberAndFailedReadsAreFailures) {
  std::vector<uint8_t> file = zor_test::WriteArchive({{"a.x", Bytes("0123456789")}, {"b.x", Bytes("xyz")}});
  file.resize(file.size() - 5);  // b.x entirely gone, a.x short by two bytes
  path_ = dir_ / "S.QVA";
  WriteFile(path_, file);
  ASSERT_EQ(arc_.Open(path_.c_str(), 0), 1);
  EXPECT_EQ(arc_.GetSize("a.x"), 10);
  EXPECT_EQ(ReadMember("a.x"), "<failed>");
  EXPECT_EQ(ReadMember("b.x"), "<failed>");

  OpenWith({{"c.x", Bytes("ok")}});
  plat::SetFault(plat::Fault::kFileRead, true);
  EXPECT_EQ(ReadMember("c.x"), "<failed>");
  plat::SetFault(plat::Fault::kFileRead, false);
  EXPECT_EQ(ReadMember("c.x"), "ok");
}

TEST_F(CArcTest, CloseAndReopenKeepTheIndex) {
  OpenWith({{"voice01.ogg", Bytes("old")}});
  EXPECT_EQ(arc_.Close(), 1);
  EXPECT_EQ(arc_.Find("voice01.ogg"), -1);
  EXPECT_EQ(arc_.GetCount(), 1);
  // A different archive in its place: the reopened file is read through the index kept in memory.
  ASSERT_TRUE(zor_test::WriteArchiveFile(path_, {{"other.ogg", Bytes("new")}}));
  EXPECT_EQ(arc_.Reopen(), 1);
  EXPECT_EQ(arc_.Find("other.ogg"), -1);
  EXPECT_EQ(arc_.Find("voice01.ogg"), 0);
  EXPECT_EQ(arc_.Close(), 1);
  EXPECT_EQ(arc_.Close(), 1);
  CArc fresh;
  EXPECT_EQ(fresh.Reopen(), 0);  // no path kept
}

TEST_F(CArcTest, MemberReadersKeepTheirOwnPositions) {
  std::vector<ArcMember> members;
  for (int i = 0; i < 4; ++i) {
    std::vector<uint8_t> data(100000);
    for (size_t j = 0; j < data.size(); ++j) data[j] = static_cast<uint8_t>(j * (i + 3) + i);
    members.push_back({"se0" + std::to_string(i) + ".ogg", data});
  }
  OpenWith(members);
  ArcMemberReader readers[4];
  for (int i = 0; i < 4; ++i) ASSERT_EQ(arc_.SeekTo(members[i].name.c_str(), &readers[i]), 1);
  arc_.Close();  // the readers keep the file: a voice stream outlives the archive's close
  std::vector<std::thread> threads;
  bool ok[4] = {};
  for (int i = 0; i < 4; ++i) {
    threads.emplace_back([&, i] {
      std::vector<uint8_t> got;
      uint8_t buf[777];
      int64_t r;
      while ((r = readers[i].Read(buf, sizeof buf)) > 0) got.insert(got.end(), buf, buf + r);
      ok[i] = r == 0 && got == members[i].data;
    });
  }
  for (auto& t : threads) t.join();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(ok[i]) << i;
  EXPECT_TRUE(readers[0].Seek(99999));
  uint8_t last[4];
  EXPECT_EQ(readers[0].Read(last, 4), 1);
  EXPECT_EQ(last[0], members[0].data[99999]);
  EXPECT_FALSE(readers[0].Seek(100001));
  EXPECT_EQ(readers[0].Tell(), 100000);
}

// A member whose position lies beyond 2 GiB, in a sparse file: nothing large is written.
TEST_F(CArcTest, MemberBeyondTwoGigabytes) {
  const uint32_t dataBase = 0x40000000u;
  const uint32_t offset = 0x7FFFFFF0u;  // position 0xBFFFFFF0
  std::vector<uint8_t> head =
      zor_test::WriteArchiveHead(dataBase, 80, {zor_test::MakeEntry("a.x", 0, 4), zor_test::MakeEntry("far.ogg", offset, 32)});
  path_ = dir_ / "BIG.QVA";
  int fd = open(path_.c_str(), O_CREAT | O_RDWR | O_TRUNC, 0644);
  ASSERT_GE(fd, 0);
  const char payload[] = "the member that lies far away!!";
  uint64_t at = uint64_t{dataBase} + offset;
  bool written = pwrite(fd, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) &&
                 pwrite(fd, "near", 4, dataBase) == 4 && ftruncate(fd, static_cast<off_t>(at + 32)) == 0 &&
                 pwrite(fd, payload, 32, static_cast<off_t>(at)) == 32;
  close(fd);
  ASSERT_TRUE(written);
  ASSERT_EQ(arc_.Open(path_.c_str(), 0), 1);
  EXPECT_EQ(ReadMember("FAR.OGG"), std::string(payload, 32));
  EXPECT_EQ(ReadMember("a.x"), "near");
  ArcMemberReader r;
  ASSERT_EQ(arc_.SeekTo("far.ogg", &r), 1);
  char got[8];
  ASSERT_TRUE(r.Seek(4));
  EXPECT_EQ(r.Read(got, 8), 8);
  EXPECT_EQ(std::string(got, 8), "member t");
}

TEST_F(CArcTest, ReadChunkFromTheDrive) {
  struct Drive {
    uint32_t sectorsPerCluster, bytesPerSector;
  };
  static Drive drive;
  CArc::SetDriveQuery(nullptr);
  EXPECT_EQ(arc_.SetChunkFromDrive('Q'), 0u);  // no medium
  EXPECT_EQ(arc_.Chunk(), 32768u);
  CArc::SetDriveQuery([](char letter, uint32_t* spc, uint32_t* bps) {
    if (letter != 'Q') return false;
    *spc = drive.sectorsPerCluster, *bps = drive.bytesPerSector;
    return true;
  });
  drive = {0xFFFF, 2048};
  EXPECT_EQ(arc_.SetChunkFromDrive('Q'), 0u);
  EXPECT_EQ(arc_.Chunk(), 32768u);
  drive = {1, 7};  // an odd sector size makes every member read in many pieces
  EXPECT_EQ(arc_.SetChunkFromDrive('R'), 0u);
  EXPECT_EQ(arc_.SetChunkFromDrive('Q'), 7u);
  EXPECT_EQ(arc_.Chunk(), 7u);
  // Opening in mode 0 keeps the chunk: the header, the index and the members come in 7-byte
  // pieces, the last one the remainder.
  std::string many(50, '\0');
  for (size_t i = 0; i < many.size(); ++i) many[i] = static_cast<char>('0' + i % 43);
  OpenWith({{"a.x", Bytes(many)}, {"b.x", Bytes("tail")}});
  EXPECT_EQ(arc_.Chunk(), 7u);
  EXPECT_EQ(ReadMember("a.x"), many);
  EXPECT_EQ(ReadMember("B.X"), "tail");
  // Mode 1 takes the chunk from the path's first character; other modes keep it.
  std::string p = dir_ / "CV.QVA";
  ASSERT_TRUE(zor_test::WriteArchiveFile(p, {{"v.ogg", Bytes("0123456789abcdefghij")}}));
  drive = {1, 2048};
  CArc cv;
  ASSERT_EQ(cv.Open(p.c_str(), 0), 1);
  EXPECT_EQ(cv.Chunk(), 32768u);
  std::string viaQ = "Q" + p.substr(1);  // the layer would map the letter; here the open fails
  EXPECT_EQ(cv.Open(viaQ.c_str(), 1), 0);
  EXPECT_EQ(cv.Chunk(), 2048u);
  CArc::SetDriveQuery(nullptr);
}

TEST_F(CArcTest, LooseFileBeatsTheMember) {
  OpenWith({{"EV01.bmp", Bytes("from the archive")}, {"ev02.bmp", Bytes("only archived")}});
  std::filesystem::create_directories(dir_ / "grp");
  WriteFile(dir_ / "grp/Ev01.BMP", Bytes("loose"));
  plat::InvalidatePathCache();  // written behind the layer's back
  WorkBuffer buf;
  auto read = [&](const char* name) -> std::string {
    std::string loose = dir_.path() + "\\GRP\\" + name;  // spelled as the program spells it
    int64_t n = ReadResourceFile(loose.c_str(), &arc_, name, &buf);
    return n < 0 ? "<none>" : std::string(reinterpret_cast<char*>(buf.data()), static_cast<size_t>(n));
  };
  EXPECT_EQ(read("ev01.bmp"), "loose");
  EXPECT_EQ(read("EV02.BMP"), "only archived");
  EXPECT_EQ(read("ev03.bmp"), "<none>");
  EXPECT_EQ(ReadResourceFile((dir_ / "nothing").c_str(), nullptr, "x", &buf), -1);
}

}  // namespace
