// The walk to a QuickTime or MP4 movie's data references: which tracks keep their samples in the
// file, over movies made by the writer and boxes built here with sizes a damaged or hostile file
// has; every read stays inside the file, and a large file is not read through.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/mov_data_refs.h"
#include "tests/support/mov_writer.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zor_test::MovBox;

void Put32(Bytes* o, uint64_t v) {
  for (int i = 3; i >= 0; --i) o->push_back(static_cast<uint8_t>(v >> (8 * i)));
}
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes o;
  for (const Bytes& p : parts) o.insert(o.end(), p.begin(), p.end());
  return o;
}
Bytes Full(const char* type, uint32_t flags, const Bytes& body) { return zor_test::MovFullBox(type, flags, body); }
// A data reference of the given entries.
Bytes Dref(std::initializer_list<Bytes> entries) {
  Bytes b;
  Put32(&b, entries.size());
  for (const Bytes& e : entries) b.insert(b.end(), e.begin(), e.end());
  return Full("dref", 0, b);
}
Bytes Tkhd(uint32_t id, int version = 0) {
  Bytes b(version == 1 ? 16 : 8, 0);
  Put32(&b, id);
  b.resize(b.size() + 60, 0);
  return Full("tkhd", static_cast<uint32_t>(version) << 24, b);
}
// A track of the given id whose minf/dinf holds `dref` (as given, whatever it is).
Bytes Track(uint32_t id, const Bytes& dref) {
  return MovBox("trak", Cat({Tkhd(id), MovBox("mdia", MovBox("minf", MovBox("dinf", dref)))}));
}
Bytes SelfEntry() { return Full("url ", 1, {}); }
Bytes UrlEntry(uint32_t flags, const std::string& name) { return Full("url ", flags, Bytes(name.begin(), name.end())); }
// A box with a 64-bit size.
Bytes LargeBox(const char* type, const Bytes& body) {
  Bytes o;
  Put32(&o, 1);
  for (int i = 0; i < 4; ++i) o.push_back(static_cast<uint8_t>(type[i]));
  Put32(&o, 0);
  Put32(&o, body.size() + 16);
  o.insert(o.end(), body.begin(), body.end());
  return o;
}
// A box whose size field says `size` whatever its body is.
Bytes SizedBox(const char* type, uint32_t size, const Bytes& body) {
  Bytes o = MovBox(type, body);
  o[0] = static_cast<uint8_t>(size >> 24), o[1] = static_cast<uint8_t>(size >> 16);
  o[2] = static_cast<uint8_t>(size >> 8), o[3] = static_cast<uint8_t>(size);
  return o;
}

struct Walk {
  bool told = false;
  std::vector<plat::MovTrackRefs> tracks;
  bool readOutside = false;
  size_t bytesRead = 0;
};

Walk WalkOver(const Bytes& file) {
  Walk w;
  const auto read = [&](int64_t offset, void* buf, size_t n) -> int64_t {
    if (offset < 0 || static_cast<uint64_t>(offset) + n > file.size()) {
      w.readOutside = true;
      return -1;
    }
    std::memcpy(buf, file.data() + offset, n);
    w.bytesRead += n;
    return static_cast<int64_t>(n);
  };
  w.told = plat::ReadMovTrackRefs(read, static_cast<int64_t>(file.size()), &w.tracks);
  return w;
}

std::string Describe(const Walk& w) {
  if (!w.told) return "untold";
  std::string s;
  for (const auto& t : w.tracks) s += std::to_string(t.trackId) + (t.external ? ":out " : ":in ");
  return s;
}

TEST(MovDataRefs, WhichTracksKeepTheirSamplesInTheFile) {
  const Bytes ftyp = MovBox("ftyp", Bytes(8, 'q'));
  const Bytes mvhd = Full("mvhd", 0, Bytes(96, 0));
  const Bytes mdat = MovBox("mdat", Bytes(64, 7));
  auto movie = [&](const Bytes& moovBody) { return Cat({ftyp, mdat, MovBox("moov", Cat({mvhd, moovBody}))}); };
  Bytes twoTracks = movie(Cat({Track(1, Dref({SelfEntry()})), Track(2, Dref({UrlEntry(0, "SECRET.mp4")}))}));
  Bytes alias = zor_test::WriteRawMov({});
  ASSERT_TRUE(zor_test::ReferTracksTo(&alias, zor_test::DataRefKind::kAlias, "SECRET.mov"));
  Bytes url = zor_test::WriteRawMov({});
  ASSERT_TRUE(zor_test::ReferTracksTo(&url, zor_test::DataRefKind::kUrl, "SECRET.mov"));
  Bytes version1 = movie(MovBox("trak", Cat({Tkhd(7, 1), MovBox("mdia", MovBox("minf", MovBox("dinf", Dref({SelfEntry()}))))})));
  // Sizes 0 (to the parent's end) and 1 (64 bits) on the way down, and a movie box running to
  // the file's end.
  Bytes oddSizes = Cat({ftyp, mdat, SizedBox("moov", 0, Cat({mvhd, LargeBox("trak", Cat({Tkhd(3), SizedBox("mdia", 0, MovBox("minf", LargeBox("dinf", Dref({UrlEntry(0, "x")}))))}))}))});
  // Only the first movie box is the movie.
  Bytes secondMovie = Cat({movie(Track(1, Dref({SelfEntry()}))), MovBox("moov", Track(1, Dref({UrlEntry(0, "x")})))});
  // The movie box past a large media box: its samples are skipped, not read.
  Bytes pastData = Cat({ftyp, MovBox("mdat", Bytes(1 << 20, 1)), MovBox("moov", Cat({mvhd, Track(1, Dref({SelfEntry()}))}))});
  Bytes manyBoxes;
  for (int i = 0; i < 70000; ++i) manyBoxes.insert(manyBoxes.end(), {0, 0, 0, 8, 'f', 'r', 'e', 'e'});
  manyBoxes = Cat({manyBoxes, movie(Track(1, Dref({SelfEntry()})))});

  struct Case {
    const char* what;
    Bytes file;
    std::string want;
  } cases[] = {
      {"the writer's movie", zor_test::WriteRawMov({}), "1:in "},
      {"the writer's movie referring by URL", url, "1:out "},
      {"the writer's movie referring by an alias", alias, "1:out "},
      {"one track in the file, one in another", twoTracks, "1:in 2:out "},
      {"an alias entry flagged as the file, without a record", movie(Track(1, Dref({Full("alis", 1, {})}))), "1:in "},
      {"an alias record, however flagged", movie(Track(1, Dref({Full("alis", 1, Bytes(150, 0))}))), "1:out "},
      {"a URN flagged as the file", movie(Track(1, Dref({Full("urn ", 1, {})}))), "1:in "},
      {"a URN naming another", movie(Track(1, Dref({Full("urn ", 0, Bytes(4, 'n'))}))), "1:out "},
      {"a URL flagged as the file, naming one all the same", movie(Track(1, Dref({UrlEntry(1, "x")}))), "1:in "},
      {"the second entry another file", movie(Track(1, Dref({SelfEntry(), UrlEntry(0, "x")}))), "1:out "},
      {"an entry of another kind, not flagged", movie(Track(1, Dref({Full("rsrc", 0, {})}))), "1:out "},
      {"no entries", movie(Track(1, Dref({}))), "1:out "},
      {"more entries said than there are",
       movie(Track(1, [] {
         Bytes d = Dref({SelfEntry()});
         d[15] = 9;
         return d;
       }())),
       "1:out "},
      {"an entry size past its box", movie(Track(1, Full("dref", 0, Cat({Bytes{0, 0, 0, 1}, SizedBox("url ", 0xFFFFFFF0, Bytes(4, 0))})))), "1:out "},
      {"an entry size below its header", movie(Track(1, Full("dref", 0, Cat({Bytes{0, 0, 0, 1}, SizedBox("url ", 4, Bytes(4, 1))})))), "1:out "},
      {"no data information: the file", movie(MovBox("trak", Cat({Tkhd(4), MovBox("mdia", MovBox("minf", {}))}))), "4:in "},
      {"no track header", movie(MovBox("trak", MovBox("mdia", MovBox("minf", MovBox("dinf", Dref({UrlEntry(0, "x")})))))), "-1:out "},
      {"a track header of version 1", version1, "7:in "},
      {"sizes 0 and 1 on the way", oddSizes, "3:out "},
      {"a movie box said to run far past the file's end",
       Cat({ftyp, mdat, SizedBox("moov", 0xFFFFFF00, Cat({mvhd, Track(5, Dref({UrlEntry(0, "x")}))}))}), "5:out "},
      {"a 64-bit size past any file", Cat({ftyp, [] {
                                             Bytes b = LargeBox("moov", Track(6, Dref({SelfEntry()})));
                                             b[8] = 0xFF;
                                             return b;
                                           }()}),
       "6:in "},
      {"a box size below its header ends the walk", Cat({ftyp, SizedBox("free", 3, {}), movie(Track(1, Dref({UrlEntry(0, "x")})))}), ""},
      {"only the first movie box", secondMovie, "1:in "},
      {"a compressed movie box hides its references", movie(MovBox("cmov", Bytes(32, 0))), "untold"},
      {"more boxes than a movie has", manyBoxes, "untold"},
      {"no movie box", Cat({ftyp, mdat}), ""},
      {"an empty file", {}, ""},
      {"past a large media box", pastData, "1:in "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Walk w = WalkOver(c.file);
    EXPECT_EQ(Describe(w), c.want);
    EXPECT_FALSE(w.readOutside);
  }
  EXPECT_LT(WalkOver(pastData).bytesRead, 1024u);
}

// A movie cut anywhere is walked without a read past its end; once its track's data reference
// is whole, the track is told to refer elsewhere whatever follows is missing.
TEST(MovDataRefs, EveryCutOfAMovieIsReadWithinItsBytes) {
  Bytes url = zor_test::WriteRawMov({});
  ASSERT_TRUE(zor_test::ReferTracksTo(&url, zor_test::DataRefKind::kUrl, "SECRET.mov"));
  const std::string text(url.begin(), url.end());
  const size_t dref = text.find("dref");
  ASSERT_NE(dref, std::string::npos);
  const size_t drefEnd = dref - 4 + (static_cast<size_t>(url[dref - 2]) << 8 | url[dref - 1]);
  for (size_t cut = 0; cut <= url.size(); ++cut) {
    const Walk w = WalkOver(Bytes(url.begin(), url.begin() + static_cast<ptrdiff_t>(cut)));
    ASSERT_FALSE(w.readOutside) << cut;
    ASSERT_TRUE(w.told) << cut;
    if (cut >= drefEnd) {
      EXPECT_EQ(Describe(w), "1:out ") << cut;
    }
  }
}

}  // namespace
