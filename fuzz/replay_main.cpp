// Outside a libFuzzer build, a fuzz target replays every file of its seed corpus once.
#include <dirent.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/backend.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

// Hands the whole file to the target as one input and returns 1, so that main can add up the runs.
static int RunFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
  return 1;
}

int main(int argc, char** argv) {
  plat::SelectBackend(plat::BackendKind::kHeadless);
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    struct stat st;
    // A path that does not exist ends the run with a failure, though inputs from earlier arguments
    // have already been replayed.
    if (stat(argv[i], &st) != 0) {
      std::fprintf(stderr, "no corpus at %s\n", argv[i]);
      return 1;
    }
    if (S_ISDIR(st.st_mode)) {
      DIR* d = opendir(argv[i]);
      while (dirent* e = readdir(d)) {
        // Skips the folder's own "." and ".." entries along with hidden files.
        if (e->d_name[0] == '.') continue;
        count += RunFile(std::string(argv[i]) + "/" + e->d_name);
      }
      closedir(d);
    } else {
      count += RunFile(argv[i]);
    }
  }
  std::printf("replayed %d inputs\n", count);
  // Replaying nothing counts as a failure, so an empty corpus or a call without arguments cannot
  // pass for a good run.
  return count > 0 ? 0 : 1;
}
