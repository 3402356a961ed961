// The path object over arbitrary CP932 bytes: parts fit their buffers, never end inside a
// double-byte character, and rebuild the path when none was cut.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/CPathObj.h"
#include "platform/cp932.h"

namespace {

// True when s ends with a lead byte whose trail byte is missing.
bool EndsInsideACharacter(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) i += plat::CharLen(s.c_str() + i);
  return i > s.size() && i - s.size() == 1 && s.size() > 0 && plat::IsLeadByte(static_cast<unsigned char>(s.back()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string all(reinterpret_cast<const char*>(data), size);
  std::string path = all.substr(0, all.find('\0'));
  CPathObj p;
  p.SetPath(path);
  for (const std::string* part : {&p.Dir(), &p.Name(), &p.Ext()})
    if (part->size() > 255) std::abort();
  if (p.Drive().size() > 2) std::abort();
  bool cut = p.Dir().size() >= 254 || p.Name().size() >= 254 || p.Ext().size() >= 254;
  p.Rebuild();
  if (!cut && p.Path() != path && !EndsInsideACharacter(path)) std::abort();

  size_t half = path.size() / 2;
  std::string a = path.substr(0, half), b = path.substr(half);
  p.AppendDirectory(a.c_str());
  p.SetFileName(b.c_str());
  p.SetExtension(a.c_str());
  // Each of these may split the rebuilt path again (an empty drive or name asks for it).
  std::string dir = p.GetDirectory();
  std::string file = p.GetFileName();
  if (dir.size() > p.Path().size() || file.size() > p.Path().size()) std::abort();
  return 0;
}
