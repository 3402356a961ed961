// The statement reader through the loader: how lines become numbered statements.
#include "script/scr_reader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "platform/cp932.h"
#include "tests/script/script_test_util.h"
#include "tests/support/script_writer.h"

namespace zor_test {
namespace {

// The reader works on CP932 bytes while the tables are written in UTF-8, so expected text is
// converted before it is compared. The cast is needed because char8_t does not convert to char by
// itself.
std::string U(std::u8string_view s) {
  return plat::Utf8ToCp932(std::string_view(reinterpret_cast<const char*>(s.data()), s.size()));
}

// One row of the table: the source lines, the mode they are read in, and the statements and
// messages that must come out.
struct ReaderCase {
  const char* what;
  int mode;
  std::vector<std::u8string> source;
  std::vector<std::u8string> statements;
  std::vector<std::pair<std::u8string, std::u8string>> boxes;  // caption, text
};

// Failure messages and the test list name a case by what it shows.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << c.what; }
// gtest accepts only letters, digits and underscores in a test name, so other characters are
// dropped and the next word starts with a capital: "text lines join in mode 0" becomes
// TextLinesJoinInMode0. The cast keeps isalnum defined for bytes above 127.
std::string CaseName(const ::testing::TestParamInfo<ReaderCase>& info) {
  std::string name;
  bool upper = true;
  for (const char* p = info.param.what; *p; ++p) {
    const char ch = *p;
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

class ReaderTest : public ScriptTest, public ::testing::WithParamInterface<ReaderCase> {};

TEST_P(ReaderTest, Statements) {
  const ReaderCase& c = GetParam();
  // The mode must be set before Load, because lines are joined while the file is read, not when it
  // runs.
  g_nScriptMode = c.mode;
  Load(ScriptText(c.source));
  std::vector<std::string> want;
  for (const auto& s : c.statements) want.push_back(U(s));
  EXPECT_EQ(Lines(), want);
  std::vector<Box> boxes;
  for (const auto& [cap, text] : c.boxes) boxes.push_back({U(cap), U(text)});
  // This is compared for every row, so a row with an empty message list also demands that reading
  // it raises none.
  EXPECT_EQ(Boxes(), boxes);
}

// A joined line break appears as a backslash and the letter n, written \\n here, not as a real
// line end. In mode 0 a text line takes in the text lines after it until an empty line, which is a
// statement of its own, or a line with a leading blank. In mode 2 lines stay apart unless a name
// display starts the statement. A # cuts a command even inside quotes, so title("#1") leaves
// title(" behind.
const ReaderCase kReaderCases[] = {
    {"command forms, comments and ignored lines", 0,
     {u8"  ::START", u8"title(\"a b\")", u8"# a comment line", u8"\t# another", u8"title(\"#1\")", u8">1",
      u8"%a = 1 # trailing", u8"", u8"::END", u8"after the end"},
     {u8"::START", u8"title(\"ab\")", u8"title(\"", u8"", u8"", u8"%a=1", u8"", u8"::END"},
     {}},
    {"text lines join in mode 0", 0,
     {u8"::START", u8"「あ」", u8"「い」", u8"@n「う」", u8"", u8"「え」", u8" 「お」", u8"::END"},
     {u8"::START", u8"「あ」\\n「い」\\n@n「う」", u8"", u8"「え」", u8"「お」", u8"::END"},
     {}},
    {"text lines stay apart in mode 2", 2,
     {u8"::START", u8"「あ」", u8"「い」", u8"", u8"::END"},
     {u8"::START", u8"「あ」", u8"「い」", u8"", u8"::END"},
     {}},
    {"a name display joins the next line in any mode", 2,
     {u8"::START", u8"[名前]", u8"「…」", u8"[a b] # c", u8"「か」", u8"「き」", u8"::END"},
     {u8"::START", u8"[名前]「…」", u8"[a b]「か」\\n「き」", u8"::END"},
     {}},
    {"a name display followed by a single-byte character", 0,
     {u8"::START", u8"[名前]x「い」", u8"::END"},
     {u8"::START", u8"[名前]x", u8"「い」", u8"::END"},
     {{u8"デバッグ", u8"名前表示指定が不正です。"}, {u8"表示文字列が不正です。", u8"[名前]x"}}},
    {"a name display cut by the line end", 0,
     {u8"::START", u8"[名前", u8"「か」", u8"::END"},
     {u8"::START", u8"[名前", u8"「か」", u8"::END"},
     {{u8"デバッグ", u8"名前表示指定が不正です。"}, {u8"表示文字列が不正です。", u8"[名前"}}},
    {"escapes", 2,
     {u8"::START", u8"「あ」\\n「い」\\p", u8"「あ」@C12 3「い」\\f", u8"「あ」\\h「い」@T\\v", u8"「\\sname」\\1\\I",
      u8"「あ」\\c12", u8"「い」", u8"::END"},
     {u8"::START", u8"「あ」\\n「い」\\p", u8"「あ」@C12 3「い」\\f", u8"「あ」「い」", u8"「\\sname」\\1\\I",
      u8"「あ」\\c12「い」", u8"::END"},
     {}},
    {"escape parameters end only at a lead byte, an escape, a name display or the line end", 2,
     {u8"::START", u8"「あ」\\cv1 #x「い」", u8"「\\sa b#c」", u8"「\\sv@n」", u8"「あ」\\cv2[名]「う」", u8"::END"},
     {u8"::START", u8"「あ」\\cv1 #x「い」", u8"「\\sa b#c」", u8"「\\sv@n」", u8"「あ」\\cv2[名]「う」", u8"::END"},
     {}},
    {"an unknown escape ends the text and leaves the line end", 0,
     {u8"::START", u8"「あ」\\q「い」", u8"::END"},
     {u8"::START", u8"「あ」", u8"", u8"::END"},
     {{u8"表示文字列が不正です", u8"「あ」"}}},
    {"a single-byte character in a text", 0,
     {u8"::START", u8"「あ」x「い」", u8"::END"},
     {u8"::START", u8"「あ」x", u8"「い」", u8"::END"},
     {{u8"表示文字列が不正です。", u8"「あ」x"}}},
    {"a choice block spanning lines", 0,
     {u8"::START", u8"/はい", u8"# between", u8"  /いいえ # tail", u8"# more", u8"// rest", u8"/あa い//", u8"::END"},
     {u8"::START", u8"/はい/いいえ//", u8"/あい//", u8"::END"},
     {}},
    {"statements of every first byte", 0,
     {u8"::START", u8"^if(%a==1)", u8"$s=\"x\"", u8"!f", u8":loc", u8"_x", u8"9", u8"\\n", u8"=x", u8"::END"},
     {u8"::START", u8"^if(%a==1)", u8"$s=\"x\"", u8"!f", u8":loc", u8"_x", u8"9", u8"\\n", u8"", u8"", u8"::END"},
     {}},
};

// Each row runs as a test of its own, so one failing row does not hide the others. The names
// CaseName makes must differ, so two rows may not reduce to the same letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, ReaderTest, ::testing::ValuesIn(kReaderCases), CaseName);

TEST_F(ScriptTest, CommentAndIgnoredLinesAndNumbers) {
  // Counted through, a is 2, b is 3, the ignored line is 4 and 5, and c is 6.
  Load(ScriptText({u8"::START", u8"a", u8"#c", u8"b", u8">1", u8"c", u8"::END"}));
  // a comment takes no number; an ignored line takes two.
  EXPECT_EQ(Lines(), (std::vector<std::string>{"::START", "a", "b", "", "", "c", "::END"}));
}

TEST_F(ScriptTest, ReaderNeverPassesTheEnd) {
  using namespace std::string_literals;
  // Most texts break off inside an item, where stepping over a pair of bytes could jump past the
  // terminating NUL; a lead byte at the very end is the plainest case. The text is a std::string,
  // and the first row uses the s suffix, so that the bytes after the embedded NUL are really there
  // and must be left unread.
  struct Case {
    std::string text;
    std::vector<std::string> statements;
  } cases[] = {
      {"::START\r\nab\0cd\r\nx\r\n::END\r\n"s, {"::START", "ab"}},  // an embedded NUL ends it
      {"::START\r\na\r\n", {"::START", "a"}},                                  // no ::END
      {"::START\r\n\x82", {"::START", "\x82"}},                                // a lead byte at the end
      {"::START\r\n\x82\r\n\x82\xa0\r\n", {"::START", "\x82\\n\x82\xa0"}},    // lead byte then CR LF
      {"::START\r\n[\x82\xa0", {"::START", "[\x82\xa0"}},
      {"::START\r\n/\x82\xa0/", {"::START", "/\x82\xa0/"}},                    // no "//"
      {"::START\r\n\x82\xa0\\", {"::START", "\x82\xa0"}},
      {"::START\r\n\x82\xa0\\c1", {"::START", "\x82\xa0\\c1"}},
      {"::START\r\n  ", {"::START"}},
      {"::START\r\n#c", {"::START"}},
      {"::START\r\n>", {"::START", ""}},
      {"::START\r\n\r", {"::START", ""}},  // a lone CR is an ignored line
  };
  for (const Case& c : cases) {
    Load(c.text);
    EXPECT_EQ(Lines(), c.statements) << c.text;
  }
  // Empties the queue without checking it, since some of these broken texts raise messages that
  // this test does not compare.
  Boxes();
}

TEST_F(ScriptTest, OverlongStatementIsCutAndTheNextLineStays) {
  // The line is 70001 bytes, more than a statement holds. The reader must still consume it to its
  // end; otherwise the leftover b's would become a statement and shift the number of every later
  // one.
  std::string longLine = "a" + std::string(70000, 'b');
  Load("::START\r\n" + longLine + "\r\nnext\r\n::END\r\n");
  std::vector<std::string> lines = Lines();
  ASSERT_EQ(lines.size(), 4u);
  // One byte of the buffer goes to the terminating NUL.
  EXPECT_EQ(lines[1].size(), kStatementBufSize - 1);
  EXPECT_EQ(lines[2], "next");
}

TEST_F(ScriptTest, ReadStatementDirectly) {
  char out[kStatementBufSize];
  // Each call takes one line together with its CR LF: first the command, with its blanks removed,
  // then the empty line. At the NUL a further call gives an empty statement and leaves the pointer
  // where it is, so an empty result alone does not mean the end of the text; *p has to be tested.
  const char* p = "  a b\r\n\r\n";
  EXPECT_STREQ(ScrReadStatement(out, &p), "ab");
  EXPECT_STREQ(ScrReadStatement(out, &p), "");
  EXPECT_EQ(*p, '\0');
  EXPECT_STREQ(ScrReadStatement(out, &p), "");
  EXPECT_EQ(*p, '\0');
  const char* q = "x\r\n";
  // Stops in front of the CR LF, so the line end is still there for whoever reads on.
  ScrSkipToEol(&q);
  EXPECT_STREQ(q, "\r\n");
  const char* r = " \t x";
  ScrSkipBlanks(&r);
  EXPECT_STREQ(r, "x");
}

}  // namespace
}  // namespace zor_test
