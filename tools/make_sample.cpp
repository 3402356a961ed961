// Writes the sample game folder that the README's run command plays.
#include <sys/stat.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zor_makesample <folder>\n");
    return 2;
  }
  std::string dir = argv[1];
  mkdir(dir.c_str(), 0755);
  return 0;
}
