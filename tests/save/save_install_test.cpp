// The installed calls: the game object's and the interpreter's requests reach the files.
#include "script/builtin_vars.h"
#include "script/cmd_vars.h"
#include "tests/save/save_fixture.h"
#include "tests/support/save_writer.h"

namespace zor_test {
namespace {

using SavedDataCalls = SaveTest;

TEST_F(SavedDataCalls, TheGameObjectAndTheInterpreterReachTheFiles) {
  Write("system.dat", [] {
    SystemDatValues v;
    v.tail[SystemDatValues::kAutoCursor] = 1;
    return SystemDatBytes(v);
  }());
  g_GameCalls.save->LoadSystemData();
  EXPECT_EQ(g_bAutoCursor, 1);
  g_bAutoCursor = 0;
  g_GameCalls.save->SaveSystemData();
  EXPECT_EQ(Read("system.dat"), SystemDatBytes(SystemDatValues()));

  Write("global.dat", GlobalDatBytes({GlobalInt("seen", 4)}, kGlobalNameShift));
  g_GameCalls.save->LoadGlobalVars();
  ScrCreateBuiltins();  // the result register the declaration answers in
  DeclareGlobalVar("%flag,1)");
  EXPECT_EQ(Read("global.dat"), GlobalDatBytes({GlobalInt("seen", 4), GlobalInt("flag", 1)}, kGlobalNameShift));
  ScrFreeLists();

  std::snprintf(g_szScriptFile, sizeof g_szScriptFile, "S");
  std::snprintf(g_szLabel, sizeof g_szLabel, "L");
  g_szSubLabel[0] = '\0';
  g_RootContext.m_nLine = 3;
  g_GameCalls.save->LoadReadAlready();
  g_GameCalls.save->MarkReadAlready();
  g_GameCalls.save->SaveReadAlready();
  EXPECT_EQ(Read("readal.dat"), ReadalDatBytes({{"S,L,", 3}}));
  g_RootContext.m_nLine = 8;
  ScrGetCalls().save->SaveReadAlready();  // backtitle's
  EXPECT_EQ(Read("readal.dat"), ReadalDatBytes({{"S,L,", 8}}));

  g_GameCalls.save->ScanSaveSlots();  // the game saves' part: nothing yet
  EXPECT_TRUE(Boxes().empty());
}

}  // namespace
}  // namespace zor_test
