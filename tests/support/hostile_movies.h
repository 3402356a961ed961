#pragma once
// Movie files that would have a decoder open other files, each with the files it names: lists of
// parts, playlists, an image sequence's pattern, a picture named as a movie, and MP4 and
// QuickTime movies whose tracks refer to a file beside them by URL and by alias.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zor_test {

struct HostileMovie {
  std::string what;
  std::string name;  // the file a player is given
  std::vector<uint8_t> bytes;
  std::vector<std::pair<std::string, std::vector<uint8_t>>> beside;  // the files it names
};

// The cases, made with ffmpeg from movies written into `scratch`; empty without ffmpeg or when a
// movie cannot be made.
std::vector<HostileMovie> HostileMovies(const std::string& scratch);
// The case's file and the files beside it, written into `folder`.
bool WriteHostileMovie(const HostileMovie& movie, const std::string& folder);

}  // namespace zor_test
