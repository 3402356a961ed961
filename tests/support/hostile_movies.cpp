/*
 * Makes real source movies and a picture in the scratch folder, reads them back as bytes and
 * combines them into cases that each point at files beside them. The cases are only data in memory
 * until WriteHostileMovie puts one into a folder. A source that cannot be made leaves no cases at
 * all, while a single failed rewrite leaves its case with empty bytes.
 */
#include "tests/support/hostile_movies.h"

#include "platform/file.h"
#include "tests/support/mov_writer.h"
#include "tests/support/movie_writer.h"
#include "tests/support/png_file.h"
#include "tests/support/sound_writer.h"

namespace zor_test {

namespace {

std::vector<uint8_t> Text(const std::string& t) { return std::vector<uint8_t>(t.begin(), t.end()); }

// Works on its own copy, so the same source serves the URL case and the alias case. A refused
// rewrite becomes an empty movie, which WriteHostileMovie rejects, and does not pass for an
// unchanged one.
std::vector<uint8_t> Referring(std::vector<uint8_t> movie, DataRefKind kind, const std::string& name) {
  if (!ReferTracksTo(&movie, kind, name)) movie.clear();
  return movie;
}

}  // namespace

std::vector<HostileMovie> HostileMovies(const std::string& scratch) {
  const std::string tsPath = scratch + "/secret.ts", mp4Path = scratch + "/source.mp4", pngPath = scratch + "/grey.png";
  std::vector<uint8_t> ts, mp4, png;
  const std::vector<uint8_t> grey(16 * 8 * 4, 0x80);
  // The chain stops at the first failure, and each file is written before it is read back.
  if (!WriteTestMovie(tsPath, MovieOfKind("ts")) || !WriteTestMovie(mp4Path, MovieOfKind("mp4")) ||
      !WritePng(pngPath, grey.data(), 16, 8, 16 * 4) || !plat::ReadWholeFile(tsPath.c_str(), &ts, 1 << 24) ||
      !plat::ReadWholeFile(mp4Path.c_str(), &mp4, 1 << 24) || !plat::ReadWholeFile(pngPath.c_str(), &png, 1 << 20))
    return {};
  // WriteRawMov puts the sample data ahead of the movie box, the order ReferTracksTo insists on.
  const std::vector<uint8_t> mov = WriteRawMov({});
  const std::string parts = "ffconcat version 1.0\nfile 'SECRET.ts'\n";
  const std::string playlist = "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2.0,\nSECRET.ts\n#EXT-X-ENDLIST\n";
  // The parts list and the playlist each appear under their own extension and under a movie's,
  // since a decoder may judge by name or by content. The names inside the texts have no folder, so
  // they resolve to the files in the last field once all lie together.
  return {
      {"a list of parts", "list.mpg", Text(parts), {{"SECRET.ts", ts}}},
      {"a list of parts named as one", "parts.ffconcat", Text(parts), {{"SECRET.ts", ts}}},
      {"a playlist", "play.m3u8", Text(playlist), {{"SECRET.ts", ts}}},
      {"a playlist named as a movie", "play.mpg", Text(playlist), {{"SECRET.ts", ts}}},
      {"an image sequence's pattern", "img%03d.png", png, {{"img000.png", png}, {"img001.png", png}, {"img002.png", png}}},
      {"a picture named as a movie", "still.mpg", png, {}},
      {"an MP4 whose tracks refer to a file by URL", "ref.mp4", Referring(mp4, DataRefKind::kUrl, "SECRET.mp4"),
       {{"SECRET.mp4", mp4}}},
      {"an MP4 whose tracks refer to a file by an alias", "alias.mp4", Referring(mp4, DataRefKind::kAlias, "SECRET.mp4"),
       {{"SECRET.mp4", mp4}}},
      {"a QuickTime movie referring by URL", "ref.mov", Referring(mov, DataRefKind::kUrl, "SECRET.mov"),
       {{"SECRET.mov", mov}}},
      {"a QuickTime movie referring by an alias", "alias.mov", Referring(mov, DataRefKind::kAlias, "SECRET.mov"),
       {{"SECRET.mov", mov}}},
  };
}

// Files written before a failure stay in the folder.
bool WriteHostileMovie(const HostileMovie& movie, const std::string& folder) {
  if (movie.bytes.empty() || !WriteHostFile(folder + "/" + movie.name, movie.bytes)) return false;
  for (const auto& [name, bytes] : movie.beside)
    if (!WriteHostFile(folder + "/" + name, bytes)) return false;
  return true;
}

}  // namespace zor_test
