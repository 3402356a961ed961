#pragma once
// A scratch folder of the fuzz process's own under the temporary folder, made once and kept for
// the run: the targets whose readers take files by path write their inputs there.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

inline const std::string& FuzzScratchFolder() {
  static const std::string dir = [] {
    std::string tmpl = (std::filesystem::temp_directory_path() / "zor_fuzz_XXXXXX").string();
    return std::string(mkdtemp(tmpl.data()) ? tmpl.c_str() : ".");
  }();
  return dir;
}
