// The path object: split into drive, folders, name and extension, and rebuilt from them.
#include <gtest/gtest.h>

#include "app/CPathObj.h"

namespace {

TEST(CPathObj, SplitsIntoItsParts) {
  struct Case {
    const char* path;
    const char* drive;
    const char* dir;
    const char* name;
    const char* ext;
  } cases[] = {
      {"C:\\a\\b.txt", "C:", "\\a\\", "b", ".txt"},
      {"C:b.txt", "C:", "", "b", ".txt"},
      {"\\home\\u\\game\\zor", "", "\\home\\u\\game\\", "zor", ""},
      {"a/b.c/d", "", "a/b.c/", "d", ""},           // a '.' in a folder is no extension
      {"x.tar.gz", "", "", "x.tar", ".gz"},         // the last '.' starts the extension
      {".hidden", "", "", "", ".hidden"},
      {"D:\\Games\\", "D:", "\\Games\\", "", ""},
      {"表\\能.bmp", "", "表\\", "能", ".bmp"},      // trail bytes 0x5C are not separators
      {"表.bmp", "", "", "表", ".bmp"},
      {"", "", "", "", ""},
  };
  for (const Case& c : cases) {
    CPathObj p;
    p.SetPath(c.path);
    EXPECT_EQ(p.Drive(), c.drive) << c.path;
    EXPECT_EQ(p.Dir(), c.dir) << c.path;
    EXPECT_EQ(p.Name(), c.name) << c.path;
    EXPECT_EQ(p.Ext(), c.ext) << c.path;
    p.Rebuild();
    EXPECT_EQ(p.Path(), c.path);
  }
}

TEST(CPathObj, OperationsRebuildThePath) {
  CPathObj p("C:\\a\\b.txt");  // split when a part is first asked for
  EXPECT_STREQ(p.GetDirectory(), "C:\\a\\");
  EXPECT_STREQ(p.GetFileName(), "b.txt");
  p.AppendDirectory("save");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\b.txt");
  p.AppendDirectory("bmp\\");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\b.txt");
  p.AppendDirectory("");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\b.txt");
  p.SetExtension("abm");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\b.abm");
  p.SetExtension(".bmp");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\b.bmp");
  p.SetFileName("run.exe");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\run.exe");
  // Only the name and extension of the argument are taken: never a folder.
  p.SetFileName("..\\..\\evil.dll");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\evil.dll");
  p.SetFileName("noext");
  EXPECT_EQ(p.Path(), "C:\\a\\save\\bmp\\noext");

  CPathObj folder("C:\\a\\表\\");
  folder.AppendDirectory("能");  // ends with a trail byte 0x5C, which is no separator
  EXPECT_EQ(folder.Path(), "C:\\a\\表\\能\\");
}

TEST(CPathObj, PartsAreCutToTheirBuffers) {
  std::string longName(300, 'n');
  CPathObj p;
  p.SetPath(("C:\\d\\" + longName + ".e").c_str());
  EXPECT_EQ(p.Name().size(), 255u);
  std::string kanji;
  for (int i = 0; i < 200; ++i) kanji += "表";
  p.SetPath(("C:\\a" + kanji + "\\f").c_str());
  EXPECT_EQ(p.Dir().size(), 254u);  // cut before a double-byte character, not inside it
  EXPECT_EQ(p.Name(), "f");
}

}  // namespace
