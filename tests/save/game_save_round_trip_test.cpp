// Every record the writer writes reads back equal: windows whose records are all zero after a
// window with buttons, files of the older uncounted button layout, and random scenes.
#include <gtest/gtest.h>

#include <random>

#include "save/game_save_stage.h"
#include "tests/save/game_save_stage_fixture.h"

namespace zor_test {
namespace {

// Sends scenes through GameSaveBytes and ParseGameSave and demands that the record read back
// equals the one written. ReadBack is the shared step; it hands the parse result out through an
// optional pointer, so a test can check the error before it compares records. The window tests use
// hand-picked tables and patched bytes, while RandomScene builds a whole record from a seed. The
// generator keeps to values the file stores and counts RoomyLimits allows, since anything else
// would come back changed or be refused.
GameSaveStage ReadBack(const GameSaveStage& s, GameSaveError* error = nullptr) {
  const std::vector<uint8_t> bytes = GameSaveBytes(s);
  GameSaveStage back;
  const GameSaveError e = ParseGameSave(bytes.data(), bytes.size(), RoomyLimits(), &back, nullptr);
  if (error) *error = e;
  return back;
}

TEST(GameSaveWindows, AllZeroWindowsAfterButtonsReadBackEqual) {
  StagedWindow withButtons;
  withButtons.hasButtons = true;
  withButtons.buttons = {{"b_save", "save", "", 1, 2, 0, 0}, {"", "", "", 0, 0, 0, 0}};
  const StagedWindow zero;  // at 0, 0, size 0, state 0, nothing else
  StagedWindow emptyButtonsOnly;
  emptyButtonsOnly.hasButtons = true;
  emptyButtonsOnly.buttons = {{"", "", "", 0, 0, 0, 0}};
  // An empty button slot is 28 zero words and an all-zero window is 18, so in the first three
  // tables only the button count tells where the buttons end and the next window begins.
  const std::vector<std::vector<StagedWindow>> tables = {
      {withButtons, zero},
      {withButtons, zero, zero, withButtons},
      {emptyButtonsOnly, zero, emptyButtonsOnly},
      {zero, zero, zero, zero},
  };
  for (size_t t = 0; t < tables.size(); ++t) {
    GameSaveStage s;
    s.windows = tables[t];
    // Starts as a failure, so the check below passes only when ReadBack has stored a real result.
    GameSaveError e = GameSaveError::kDamaged;
    const GameSaveStage back = ReadBack(s, &e);
    ASSERT_EQ(e, GameSaveError::kNone) << "table " << t;
    EXPECT_EQ(back, s) << "table " << t;
  }
}

TEST(GameSaveWindows, FilesWithUncountedButtonsStillRead) {
  SectionBytes today = FullSections();
  // Both windows get 0 in their count word although buttons follow. The reader has to find the end
  // of each list from the bytes and still arrive at 3 and 1 buttons.
  today.part[kWnd] = WndBytes(false);
  const std::vector<uint8_t> bytes = today.File();
  GameSaveStage back;
  ASSERT_EQ(ParseGameSave(bytes.data(), bytes.size(), RoomyLimits(), &back, nullptr), GameSaveError::kNone);
  EXPECT_EQ(back, FullStage());
  // Written again, the windows count their buttons.
  EXPECT_EQ(GameSaveBytes(back), FullSections().File());
}

TEST(GameSaveWindows, ButtonCountsThatDoNotFitTheFileAreRefused) {
  const SectionBytes full = FullSections();
  struct Case {
    const char* what;
    uint32_t first, second;
    GameSaveError want;
  } cases[] = {
      {"more buttons than the file holds", 3, 200, GameSaveError::kDamaged},
      {"a count past any window's", 3, 5000, GameSaveError::kTooLarge},
  };
  // The first count is 3, the value already in the file, so in both cases only the second window
  // is wrong.
  for (const Case& c : cases) {
    std::vector<uint8_t> b = full.File();
    // The 4 skips the WND tag, which leaves the first window's count word.
    const size_t wnd = full.Start(kWnd) + 4;
    // The second window is the last 47 words of the section: 18 for the window, 1 for the BTN tag
    // and 28 for its single button, so its count word lies 188 bytes before the end.
    const size_t second = wnd + full.part[kWnd].size() - (18 + 1 + 28) * 4;
    for (int i = 0; i < 4; ++i) {
      b[wnd + i] = static_cast<uint8_t>(c.first >> (8 * i));
      b[second + i] = static_cast<uint8_t>(c.second >> (8 * i));
    }
    GameSaveStage back;
    EXPECT_EQ(ParseGameSave(b.data(), b.size(), RoomyLimits(), &back, nullptr), c.want) << c.what;
  }
  // A count on a window that stores no buttons.
  GameSaveStage s;
  s.windows.resize(1);
  std::vector<uint8_t> b = GameSaveBytes(s);
  // The sections before WND are as empty here as in EmptySections, so its offset fits this file
  // too. The count's low byte goes from 0 to 1, promising a button that does not follow.
  b[EmptySections().Start(kWnd) + 4] = 1;
  GameSaveStage back;
  EXPECT_EQ(ParseGameSave(b.data(), b.size(), RoomyLimits(), &back, nullptr), GameSaveError::kDamaged);
}

// Random scenes of the kinds the game captures: names in lower case (the section tags are upper
// case), container items named as the interpreter names them, each window picture's unused
// fields zero, buttons present exactly when the window has some.
class RandomScene {
 public:
  // The same seed gives the same draws, so the seed printed on a failure is enough to rebuild the
  // scene.
  explicit RandomScene(uint32_t seed) : rng_(seed) {}

  GameSaveStage Make() {
    GameSaveStage s;
    if (Below(2)) s.thumbnailKnown = true, s.thumbnailPrint = static_cast<uint64_t>(U32()) << 32 | U32();
    s.memo = Text(63), s.comment = Text(31), s.voice = Name(), s.scriptFile = Name(), s.label = Name();
    s.subLabel = Name();
    s.line = I32(), s.logLine = Text(200), s.markText = Text(200);
    // At most 999, well inside the text buffer of RoomyLimits; an offset of 65535 or 65536 would
    // be refused as damage.
    s.textOffset = static_cast<int32_t>(Below(1000));
    // The fixture's header sets a hold word for bgm alone, so the middle value of se and env stays
    // 0.
    s.bgm = {U32(), U32(), Name()}, s.se = {U32(), 0, Name()}, s.env = {U32(), 0, Name()};
    s.colorFilter = I32(), s.curWindow = I32(), s.scriptMode = I32(), s.pendState = U32();
    s.sceneReady = I32(), s.textContinues = I32();
    for (uint32_t n = Below(4); n--;) {
      StagedFrame f;
      // Each kind fills just the fields its record in the file stores: nothing for top, a number
      // for wh, a string and a number for jsb, three strings and a number for gsb.
      switch (Below(4)) {
        case 0: f.name = "top"; break;
        case 1: f.name = "wh", f.n = I32(); break;
        case 2: f.name = "jsb", f.s1 = Name(), f.n = I32(); break;
        default: f.name = "gsb", f.s1 = Name(), f.s2 = Name(), f.n = I32(), f.s3 = Name(); break;
      }
      s.frames.push_back(f);
    }
    Vars(&s.vars);
    Vars(&s.constants);
    // Below(16) gives up to 15 choices, the limit in RoomyLimits. The other counts stop at their
    // limits in the same way, for example 4 windows and 8 sprites.
    for (uint32_t n = Below(16); n--;) s.choices.push_back({I16(), I16(), I16(), I16(), Text(40)});
    for (uint32_t n = Below(5); n--;) s.windows.push_back(Window());
    for (uint32_t n = Below(9); n--;)
      s.sprites.push_back({Name(), I16(), I16(), I8(), I8(), I8(), I8(), I8(), static_cast<uint16_t>(U32())});
    s.buf = {I32(), I32(), U32(), I32(), I32(), I32(), I32(), I32(), Name(), I32(), I32()};
    for (uint32_t n = Below(9); n--;) s.buttons.push_back({Name(), Text(40), I16(), I16(), I16(), I16()});
    for (uint32_t n = Below(5); n--;)
      s.gauges.push_back({U8(), U8(), U8(), U8(), I16(), I16(), I16(), I16(), I8(), I8(), I16(), I16(), I16()});
    return s;
  }

 private:
  uint32_t Below(uint32_t n) { return static_cast<uint32_t>(rng_() % n); }
  // Zero often: the values that make records look alike.
  uint32_t U32() { return Below(3) == 0 ? 0 : static_cast<uint32_t>(rng_()); }
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U32()); }
  int8_t I8() { return static_cast<int8_t>(U32()); }
  uint8_t U8() { return static_cast<uint8_t>(U32()); }
  std::string Name() {
    std::string n;
    // Empty one time in three, otherwise 1 to 31 letters. A 32-byte field keeps 31 characters and
    // the NUL, so a longer name would come back cut.
    for (uint32_t k = Below(3) == 0 ? 0 : 1 + Below(31); k--;) n += static_cast<char>('a' + Below(26));
    return n;
  }
  std::string Text(uint32_t most) {
    std::string t;
    // Bytes run from 1 to 255; a 0 would end the string early.
    for (uint32_t k = Below(most + 1); k--;) t += static_cast<char>(1 + Below(255));
    return t;
  }
  // The flags follow what each picture's record holds: a frame has only a position, the line
  // prompt adds the cells value, and the page prompt adds cells and placement. A value set without
  // its flag would be lost in the file.
  StagedIcon Icon(bool cells, bool placement) {
    StagedIcon i;
    if (Below(2)) return i;
    i.present = true, i.name = Name(), i.x = I16(), i.y = I16();
    if (cells) i.cellsM1 = I8();
    if (placement) i.placement = I32();
    return i;
  }
  StagedWindow Window() {
    StagedWindow w;
    if (Below(3) == 0) return w;  // all zero
    w.x = I16(), w.y = I16(), w.w = I16(), w.h = I16(), w.state = U8();
    w.areaLeft = I16(), w.areaTop = I16(), w.areaW = I16(), w.areaH = I16();
    w.toneR = U8(), w.toneG = U8(), w.toneB = U8(), w.toneX = U8(), w.opacity = U8();
    w.originX = I16(), w.originY = I16(), w.lineGap = U8(), w.charGap = U8(), w.lines = U8(), w.columns = U8();
    w.frame = Icon(false, false), w.pagePrompt = Icon(true, true), w.linePrompt = Icon(true, false);
    for (uint32_t n = Below(4); n--;) {
      if (Below(3) == 0) w.buttons.push_back({});  // an empty slot
      else w.buttons.push_back({Name(), Name(), Name(), I16(), I16(), I16(), I16()});
    }
    w.hasButtons = !w.buttons.empty();
    return w;
  }
  StagedVar Value(const std::string& name) {
    StagedVar v;
    v.name = name;
    switch (Below(3)) {
      case 0: v.type = '%', v.bits = U32(); break;
      // The float is kept as raw bits, so patterns that are not numbers still compare equal.
      case 1: v.type = '!', v.bits = U32(); break;
      default: v.type = '$', v.text = Text(20); break;
    }
    return v;
  }
  void Vars(std::vector<StagedVar>* out) {
    // A container's record has no item count, so these names are what separates its items from the
    // variables that follow.
    static const char* const kItems[] = {"que", "stack", "pool"};
    for (uint32_t n = Below(6); n--;) {
      const uint32_t kind = Below(5);
      if (kind == 4) {
        StagedVar c;
        c.name = Name(), c.type = '*';
        const std::string item = kItems[Below(3)];
        for (uint32_t k = Below(3); k--;) c.items.push_back(Value(item));
        out->push_back(c);
      } else if (kind == 3) {
        out->push_back({Name(), '@', 0, "", {}});
      } else {
        out->push_back(Value(Name()));
      }
    }
  }
  std::mt19937 rng_;
};

TEST(GameSaveWindows, RandomScenesReadBackEqual) {
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    const GameSaveStage s = RandomScene(seed).Make();
    GameSaveError e = GameSaveError::kDamaged;
    const GameSaveStage back = ReadBack(s, &e);
    ASSERT_EQ(e, GameSaveError::kNone) << "seed " << seed;
    ASSERT_EQ(back, s) << "seed " << seed;
  }
}

}  // namespace
}  // namespace zor_test
