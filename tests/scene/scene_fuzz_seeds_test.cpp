// The seed corpus of the scene-command fuzz target is made by the stream writer: the committed
// files must be what it makes (ZOR_WRITE_SEEDS=1 writes them afresh, as do missing files).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "tests/support/scene_cmd_stream.h"

namespace zor_test {
namespace {

// Builds fuzz seeds from readable command calls and holds the committed files to them. The helpers
// turn command words, strings and constants into positions in the shared tables, Seeds encodes
// lists of such calls under file names, and the test writes or compares each result. Since calls
// carry positions and not text, reordering a table can change the seeds. A name that is not in its
// table fails the test but yields position 0, so the remaining seeds are still built.
int Word(const char* w) {
  for (int i = 0; i < kSceneCmdWordCount; ++i) {
    if (std::strcmp(kSceneCmdWords[i], w) == 0) return i;
  }
  ADD_FAILURE() << w;
  return 0;
}
// The first equal entry wins, so a string that stood twice in the table would be encoded by its
// earlier position.
int Str(const char* s) {
  for (int i = 0; i < kSceneCmdStringCount; ++i) {
    if (std::strcmp(kSceneCmdStrings[i], s) == 0) return i;
  }
  ADD_FAILURE() << s;
  return 0;
}
int Const(const char* c) {
  for (int i = 0; i < kSceneCmdConstantCount; ++i) {
    if (std::strcmp(kSceneCmdConstants[i], c) == 0) return i;
  }
  ADD_FAILURE() << c;
  return 0;
}
SceneCmdArg I(int v) { return {SceneCmdArg::kInt, v}; }
SceneCmdArg S(const char* s) { return {SceneCmdArg::kStr, Str(s)}; }
SceneCmdArg C(const char* c) { return {SceneCmdArg::kConst, Const(c)}; }
// The value is a whole number of sixteenths: F(40) stands for 2.5 and F(100) for 6.25.
SceneCmdArg F(int sixteenths) { return {SceneCmdArg::kFloat, sixteenths}; }
// The word's position is narrowed to one byte, so the word table must not grow past 256 entries:
// position 256 would become 0 and name another command.
SceneCmdCall Call(const char* w, std::vector<SceneCmdArg> args) {
  return {static_cast<uint8_t>(Word(w)), std::move(args)};
}

// The keys are the file names in the corpus folder, so a new entry here gets its file on the next
// run of the test.
std::map<std::string, std::vector<uint8_t>> Seeds() {
  std::map<std::string, std::vector<uint8_t>> s;
  s["scene.bin"] = EncodeSceneCmds({
      Call("spr", {I(3)}), Call("chon", {I(1), S("a"), C("CENTER"), I(10), I(0), I(0)}),
      Call("ch", {I(1), I(5), I(1)}), Call("bgon", {S("bg"), I(0), I(0)}),
      Call("btnset", {I(0), S("a"), I(10), I(10), S("save"), I(1), I(1)}),
      Call("filter", {I(1), S("over"), I(-2), I(3)}), Call("gg", {I(0), C("MAX"), I(10)}),
      Call("gg", {I(0), C("SIZE"), I(100), I(5)}), Call("gg", {I(0), C("PER"), I(50)}), Call("ggon", {I(0), I(0)}),
      Call("btnoff", {C("ALL")}), Call("fill", {I(1), I(2), I(3)}),
  });
  // Slot numbers lie on both sides of the tables, such as 99 and 77 above and -7 and -3 below, so
  // that the lower and the upper bound are both exercised.
  s["bad_indexes.bin"] = EncodeSceneCmds({
      Call("ch", {I(99), C("POS"), I(1), I(1)}), Call("btn", {I(-7), C("POS"), I(1), I(1)}),
      Call("gg", {I(123), C("SIZE"), I(1), I(1)}), Call("wnd", {I(9), C("POS"), I(1), I(1)}),
      Call("chon", {I(77), S("a"), I(0), I(0), I(0), I(0)}), Call("cls", {I(5)}), Call("anmnum", {I(9), I(1)}),
      Call("btnset", {I(8), S("a"), I(0), I(0)}), Call("choff", {I(-3)}), Call("btnreset", {I(40)}),
      Call("ggon", {I(-2), I(0)}), Call("ggoff", {I(2)}), Call("wbl", {C("BTN"), S("a"), I(9), I(0), I(0)}),
  });
  // Sizes chosen around integer limits. 100000 x 100000 is 10,000,000,000 and does not fit in 32
  // bits; 32767 x 32767 does, but at four bytes a pixel it comes to 4,294,705,156, beyond a signed
  // 32-bit value. The positions -40000 and 70000 lie outside 16 bits, and zero and negative sizes
  // are mixed in.
  s["sizes.bin"] = EncodeSceneCmds({
      Call("ch", {I(1), C("SIZE"), I(0x7FFFFFFF), I(0x7FFFFFFF)}), Call("ch", {I(2), C("SIZE"), I(-5), I(3)}),
      Call("btn", {I(0), C("SIZE"), I(100000), I(100000)}), Call("bg", {C("SIZE"), I(32767), I(32767)}),
      Call("chon", {I(3), S("a"), I(-40000), I(70000), I(300), I(-9)}), Call("gg", {I(1), C("MAX"), I(0)}),
      Call("gg", {I(1), C("SIZE"), I(-30), I(40000)}), Call("ggon", {I(1), I(0)}), Call("spr", {I(100000)}),
      Call("wnd", {I(-4)}), Call("gg", {F(40)}),
  });
  // Order matters here: sprite 1 gets an animated picture, has its animation number set, and is
  // loaded again at the end with another picture. The mono, raster and fall settings are changed
  // while pictures are loaded, and mono(4) is repeated to cover setting the same value twice.
  s["animated.bin"] = EncodeSceneCmds({
      Call("chon", {I(1), S("anim"), I(0), I(0), I(0), I(0)}), Call("chon", {I(2), S("face"), C("RIGHT"), I(0), I(0), I(0)}),
      Call("ch", {I(2), C("PNT"), I(2)}), Call("anmnum", {I(1), I(1)}), Call("mono", {I(4)}), Call("mono", {I(4)}),
      Call("raster", {I(1)}), Call("bgon", {S("pal"), I(5), I(5)}), Call("raster", {I(0)}), Call("mono", {I(-1)}),
      Call("fall", {I(2)}), Call("fall", {I(0)}), Call("chon", {I(1), S("pal"), C("NON"), I(3), I(0), I(0)}),
  });
  // The windows go on and off twice, first with timed fades and then with a time of 0, so both
  // ways through a fade are covered.
  s["windows.bin"] = EncodeSceneCmds({
      Call("wnd", {I(0), C("FP"), S("a"), I(-1), I(4)}), Call("wnd", {I(0), C("FP"), S("pal"), I(2), I(2)}),
      Call("wnd", {I(0), I(6), S("pal"), I(0), I(0)}),
      Call("wnd", {I(0), C("BTN"), S("a"), S("save"), I(1), I(1), S("a"), I(2), I(2)}),
      Call("wndon", {I(50)}), Call("cls", {I(0)}), Call("wndoff", {I(30)}), Call("wndon", {I(0)}),
      Call("wndoff", {I(0)}), Call("wbl", {C("BTN"), S("a"), I(2), I(1), I(1)}),
      Call("wbl", {I(4), I(10), I(10), I(0), I(0), I(3)}), Call("wnd", {I(0), C("BTN"), S("")}),
      Call("wnd", {C("ALL"), I(6), S("a"), I(0), I(0)}), Call("btnenable", {I(0)}), Call("btndisable", {}),
  });
  // Names that strain path handling: a parent folder, a drive prefix, and a CP932 character whose
  // second byte is 0x5C, the backslash, which a scan byte by byte would take for a separator. The
  // last two calls swap numbers and strings between argument places.
  s["names.bin"] = EncodeSceneCmds({
      Call("chon", {I(1), S("../grp/a"), I(0), I(0), I(0), I(0)}), Call("bmp", {S("C:a")}), Call("bmp", {S("a")}),
      Call("filter", {I(1), S("../grp/a"), I(0), I(0)}), Call("cgon", {S("\x95\x5C"), I(0), I(0)}),
      Call("bgon", {S("missing"), I(0), I(0)}), Call("bgon", {I(4), I(0), I(0)}),
      Call("btnset", {S("a"), I(1), S("a"), F(3), I(1), I(2), I(3)}),
  });
  // The windows start erased, so each wndon fades and each wndoff fades back out. The fade times
  // are a float and a string whose raw four bytes, read as an integer, are a wait of days.
  s["wndon-float-fade-timeout.bin"] = EncodeSceneCmds({
      Call("wndon", {F(100)}), Call("wndoff", {F(100)}),
  });
  // The string is picked as the last of its table, so appending an entry there changes this seed
  // and its file must be written again.
  s["wndon-string-fade-timeout.bin"] = EncodeSceneCmds({
      Call("wndon", {S(kSceneCmdStrings[kSceneCmdStringCount - 1])}),
      Call("wndoff", {S(kSceneCmdStrings[kSceneCmdStringCount - 1])}),
  });
  return s;
}

TEST(SceneFuzzSeeds, MadeByTheStreamWriter) {
  const std::string dir = std::string(ZOR_SOURCE_DIR) + "/fuzz/corpus/scenecmd";
  // Only the presence of the variable counts: ZOR_WRITE_SEEDS=0 also rewrites the files.
  const bool write = std::getenv("ZOR_WRITE_SEEDS") != nullptr;
  std::filesystem::create_directories(dir);
  for (const auto& [name, bytes] : Seeds()) {
    const std::string path = dir + "/" + name;
    if (write || !std::filesystem::exists(path)) {
      // Binary mode keeps a 0x0A byte from being expanded on Windows. The temporary stream closes
      // at the end of the statement, and the file just written is not compared.
      std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      continue;
    }
    std::ifstream in(path, std::ios::binary);
    // The stream buffer iterators keep bytes that look like white space, which formatted reading
    // would skip. The extra parentheses stop the line from being parsed as a function declaration.
    std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, bytes) << path << " differs from what the writer makes (ZOR_WRITE_SEEDS=1 rewrites it)";
  }
}

}  // namespace
}  // namespace zor_test
