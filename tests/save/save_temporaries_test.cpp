// The safe writer's temporary files under save\: links planted at their names are never written
// through, and what a cut-short save left behind, of this writer or the older ones, goes at the
// next start.
#include <algorithm>

#include "tests/save/save_fixture.h"

namespace zor_test {
namespace {

using SaveTemporaries = SaveTest;

TEST_F(SaveTemporaries, PlantedLinksStayAndStaleTemporariesGoAtStartUp) {
  namespace fs = std::filesystem;
  const fs::path victim = Save().parent_path() / "victim.txt";
  std::ofstream(victim) << "mine";
  fs::create_symlink(victim, Save() / "global.dat.tmp");           // the name the writer once used
  fs::create_symlink(victim, Save() / "global.dat.tmp-0123abcd");  // a link of the writer's naming
  std::ofstream(Save() / "system.dat.tmp-stale001") << "half a save";
  std::ofstream(Save() / "notes.tmp-x") << "not the writer's";
  ASSERT_EQ(LoadSystemData(), 1);  // the start's first read
  EXPECT_FALSE(Exists("system.dat.tmp-stale001"));
  EXPECT_TRUE(Exists("notes.tmp-x"));
  EXPECT_TRUE(fs::is_symlink(Save() / "global.dat.tmp-0123abcd"));
  const int32_t one = 1;
  NamedListAppend("a", g_pGlobalVars, '%', &one);
  ASSERT_EQ(SaveGlobalVars(), 1);
  ASSERT_EQ(SaveGlobalVars(), 1);
  EXPECT_TRUE(fs::is_symlink(Save() / "global.dat.tmp"));
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Save() / "global.dat")));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "mine");
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(Save())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"global.dat", "global.dat.tmp", "global.dat.tmp-0123abcd", "notes.tmp-x",
                                            "system.dat"}));
  EXPECT_TRUE(Boxes().empty());
}

// What a save of an older writer cut short by a kill left (its slot writer's "file%02d.dat.new",
// the first safe writer's "<name>.tmp") goes at start-up too; names that are not ours, and links,
// stay.
TEST_F(SaveTemporaries, TheOlderWritersLeftoversGoAtStartUp) {
  namespace fs = std::filesystem;
  const char* const ours[] = {"file08.dat.new", "file00.dat.new", "file101.dat.new", "file08c.dat.tmp",
                              "file101c.dat.tmp", "file99.dat.tmp", "global.dat.tmp", "readal.dat.tmp",
                              "system.dat.tmp"};
  const char* const others[] = {"file08c.dat.new", "file1.dat.new", "file100.dat.new", "filexx.dat.new",
                                "file08.dat.new.txt", "notes.new", "notes.tmp", "file08.dat.NEW2"};
  for (const char* name : ours) std::ofstream(Save() / name) << "half a save";
  for (const char* name : others) std::ofstream(Save() / name) << "not ours";
  const fs::path victim = Save().parent_path() / "victim.txt";
  std::ofstream(victim) << "mine";
  fs::create_symlink(victim, Save() / "file09.dat.new");
  ASSERT_EQ(LoadSystemData(), 1);
  for (const char* name : ours) EXPECT_FALSE(fs::exists(fs::symlink_status(Save() / name))) << name;
  for (const char* name : others) EXPECT_TRUE(Exists(name)) << name;
  EXPECT_TRUE(fs::is_symlink(Save() / "file09.dat.new"));
  EXPECT_TRUE(fs::exists(victim));
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace zor_test
