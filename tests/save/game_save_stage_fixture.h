/*
 * Holds one example scene in two forms, as a GameSaveStage and as the bytes of each file section,
 * so that writer and reader can each be checked against something they did not produce. A
 * SectionCase pairs the filler of a section with its bytes. EmptySections gives the bytes of a
 * default record; replacing one part yields a file with that section alone, and FullSections
 * replaces the part of each case. SectionBytes joins the parts and finds their offsets, which lets
 * tests patch or cut at a known section. A change to a filler needs the matching change in its
 * bytes.
 */
#pragma once
// A saved scene as a record and as the bytes each section of its file must hold, the bytes
// built by the tests' own writer from the file layout.
#include <cstring>
#include <string>
#include <vector>

#include "save/game_save_stage.h"
#include "tests/support/save_writer.h"

namespace zor_test {

// Copies the representation without an aliasing cast: 1.5f gives 0x3FC00000.
inline uint32_t FloatBits(float f) {
  uint32_t b;
  std::memcpy(&b, &f, 4);
  return b;
}

// The sections in file order; "head" is everything before "STK".
enum GameSaveSection { kHead, kStk, kVar, kDef, kSel, kWnd, kSpr, kBuf, kBtn, kAnm, kGg, kSectionCount };
// Indexed by GameSaveSection, so the order must follow the enum. The head has no tag, which is why
// File() and Start() begin their loops at kStk.
inline const char* const kSectionTags[kSectionCount] = {"", "STK", "VAR", "DEF", "SEL", "WND",
                                                         "SPR", "BUF", "BTN", "ANM", "GG"};

struct SectionBytes {
  std::vector<uint8_t> part[kSectionCount];  // each section's bytes after its tag
  std::vector<uint8_t> File() const {
    std::vector<uint8_t> out = part[kHead];
    for (int s = kStk; s < kSectionCount; ++s) {
      // The tag is written even when the section has no bytes, so an empty section still takes
      // four bytes.
      AppendTag(&out, kSectionTags[s]);
      out.insert(out.end(), part[s].begin(), part[s].end());
    }
    return out;
  }
  // Where each section's tag starts in File().
  size_t Start(int section) const {
    size_t at = part[kHead].size();
    // Each section before the wanted one adds its 4-byte tag and its content; Start(kVar) is the
    // head's size plus 4 plus the bytes of STK.
    for (int s = kStk; s < section; ++s) at += 4 + part[s].size();
    return at;
  }
};

// What an empty record writes.
inline SectionBytes EmptySections() {
  SectionBytes b;
  b.part[kHead] = GameSaveHeaderBytes({});
  // SEL begins with its number of choices, so a record without choices still writes a 0.
  AppendWord(&b.part[kSel], 0);
  // BUF has a fixed size: eight words, a 32-byte name and two more words, the same shape as
  // BufBytes. They are written for an empty record too.
  for (int i = 0; i < 8; ++i) AppendWord(&b.part[kBuf], 0);
  AppendFixed(&b.part[kBuf], "", 32);
  AppendWord(&b.part[kBuf], 0);
  AppendWord(&b.part[kBuf], 0);
  return b;
}

// Takes signed values so negative coordinates can be written plainly; the cast stores them in
// two's complement, -10 as 0xFFFFFFF6.
inline void Words(std::vector<uint8_t>* out, std::initializer_list<int32_t> words) {
  for (int32_t w : words) AppendWord(out, static_cast<uint32_t>(w));
}

// One filler of the record and the section bytes it must give.
struct SectionCase {
  int section;
  // Sets the fields of its own section and no others, so FullStage can run the fillers one after
  // another on one record.
  void (*fill)(GameSaveStage*);
  // The bytes come without the section's tag, as SectionBytes::part expects.
  std::vector<uint8_t> (*bytes)();
};

inline void FillHead(GameSaveStage* s) {
  s->memo = "第一章";
  s->comment = "comment";
  s->voice = "v0001";
  s->scriptFile = "main";
  s->label = "START";
  s->subLabel = "sub";
  s->line = 3;
  s->textOffset = 6;
  s->logLine = "こんにちは";
  s->markText = "こんにちは";
  s->bgm = {1, 3, "bgm01"};
  s->se = {2, 0, "se01"};
  s->env = {2, 0, "rain"};
  s->colorFilter = 1;
  s->curWindow = 0;
  s->scriptMode = 0;
  s->pendState = 16;
  s->sceneReady = 1;
  s->textContinues = 1;
}
inline std::vector<uint8_t> HeadBytes() {
  GameSaveHeader h;
  h.memo = "第一章", h.comment = "comment", h.voice = "v0001", h.file = "main", h.label = "START", h.subLabel = "sub";
  h.line = 3, h.textOffset = 6, h.logLine = "こんにちは", h.markText = "こんにちは";
  h.bgmMode = 1, h.bgmHold = 3, h.bgm = "bgm01", h.seMode = 2, h.se = "se01", h.envMode = 2, h.env = "rain";
  // The same order as in FillHead: colorFilter 1, curWindow 0, scriptMode 0, pendState 16,
  // sceneReady 1, textContinues 1.
  const int32_t words[6] = {1, 0, 0, 16, 1, 1};
  std::memcpy(h.words, words, sizeof words);
  return GameSaveHeaderBytes(h);
}

inline void FillStk(GameSaveStage* s) {
  s->frames = {{"top", "", "", "", 0}, {"gsb", "sub", "L1", "s", 7}, {"jsb", "back", "", "", 9}, {"wh", "", "", "", 4}};
}
inline std::vector<uint8_t> StkBytes() {
  std::vector<uint8_t> o;
  AppendPadded(&o, "top");
  // In the file the number 7 comes before the last string, while the record lists it after all
  // three.
  AppendPadded(&o, "gsb"), AppendPadded(&o, "sub"), AppendPadded(&o, "L1"), Words(&o, {7}), AppendPadded(&o, "s");
  AppendPadded(&o, "jsb"), AppendPadded(&o, "back"), Words(&o, {9});
  AppendPadded(&o, "wh"), Words(&o, {4});
  return o;
}

// An empty container followed by a plain variable, a queue of two items, every value type and a
// type without a value.
inline void FillVar(GameSaveStage* s) {
  s->vars = {{"reg", '%', 5, "", {}},
             {"f", '!', FloatBits(1.5f), "", {}},
             {"s", '$', 0, "文字", {}},
             {"q", '*', 0, "", {{"que", '%', 1, "", {}}, {"que", '$', 0, "t", {}}}},
             {"empty", '*', 0, "", {}},
             {"after", '%', 3, "", {}},
             {"odd", '@', 0, "", {}}};
}
inline std::vector<uint8_t> VarBytes() {
  std::vector<uint8_t> o;
  AppendPadded(&o, "reg"), Words(&o, {'%', 5});
  AppendPadded(&o, "f"), Words(&o, {'!', static_cast<int32_t>(FloatBits(1.5f))});
  AppendPadded(&o, "s"), Words(&o, {'$'}), AppendPadded(&o, "文字");
  // The items follow the type word directly, with neither a count nor an end mark.
  AppendPadded(&o, "q"), Words(&o, {'*'});
  AppendPadded(&o, "que"), Words(&o, {'%', 1});
  AppendPadded(&o, "que"), Words(&o, {'$'}), AppendPadded(&o, "t");
  // The next record is a plain variable, so the reader must not take "after" for an item of this
  // container.
  AppendPadded(&o, "empty"), Words(&o, {'*'});
  AppendPadded(&o, "after"), Words(&o, {'%', 3});
  AppendPadded(&o, "odd"), Words(&o, {'@'});
  return o;
}

inline void FillDef(GameSaveStage* s) { s->constants = {{"SC_ALL", '%', 0xFFFFFFFFu, "", {}}}; }
inline std::vector<uint8_t> DefBytes() {
  std::vector<uint8_t> o;
  // Words takes signed values, and -1 is the same word as the record's 0xFFFFFFFF.
  AppendPadded(&o, "SC_ALL"), Words(&o, {'%', -1});
  return o;
}

inline void FillSel(GameSaveStage* s) {
  s->choices = {{20, 10, 300, 16, "はい"}, {20, 26, 300, 16, "いいえ"}, {-4, 42, 300, 32, "long"}};
}
inline std::vector<uint8_t> SelBytes() {
  std::vector<uint8_t> o;
  // The leading 3 counts the choices; each one is then four words and its text.
  Words(&o, {3, 20, 10, 300, 16}), AppendPadded(&o, "はい");
  Words(&o, {20, 26, 300, 16}), AppendPadded(&o, "いいえ");
  Words(&o, {-4, 42, 300, 32}), AppendPadded(&o, "long");
  return o;
}

// Window 0: frame, both icons and three buttons (one with a second picture, one without, one
// empty); window 1: only buttons. The tone R 32, G 64, B 128.
inline void FillWnd(GameSaveStage* s) {
  StagedWindow a;
  a.x = 100, a.y = 400, a.w = 800, a.h = 250, a.state = 1;
  a.areaLeft = 4, a.areaTop = 5, a.areaW = 790, a.areaH = 240;
  a.toneR = 32, a.toneG = 64, a.toneB = 128;
  a.opacity = 70, a.originX = 20, a.originY = -10;
  a.lineGap = 2, a.charGap = 1, a.lines = 4, a.columns = 30;
  a.frame = {true, "wframe", 0, 0, 0, 0};
  a.pagePrompt = {true, "fpicon", 760, 220, 7, -1};
  a.linePrompt = {true, "ppicon", 0, 0, 3, 0};
  a.hasButtons = true;
  a.buttons = {{"b_save", "save", "b_save2", 10, 5, 12, -30}, {"b_load", "load", "", 60, 5, 0, 0}, {"", "", "", 0, 0, 0, 0}};
  StagedWindow b;
  b.x = 0, b.y = 0, b.w = 1280, b.h = 100, b.state = 2;
  b.hasButtons = true;
  b.buttons = {{"b_auto", "automode", "", 5, 6, 0, 0}};
  s->windows = {a, b};
}
// Each window's first word counts its buttons; files written before the count hold 0 there.
inline std::vector<uint8_t> WndBytes(bool counted) {
  std::vector<uint8_t> o;
  // The tone is packed into one word with red on top: 32, 64 and 128 are 0x20, 0x40 and 0x80, and
  // toneX is the 0 in the low byte.
  Words(&o, {counted ? 3 : 0, 100, 400, 800, 250, 1, 4, 5, 790, 240, 0x20408000, 70, 20, -10, 2, 1, 4, 30});
  AppendTag(&o, "FRM"), AppendFixed(&o, "wframe", 32), Words(&o, {0, 0});
  AppendTag(&o, "FP"), AppendFixed(&o, "fpicon", 32), Words(&o, {760, 220, 7, -1});
  // One word fewer than FP, because the line prompt stores no placement; the filler leaves that
  // field at 0.
  AppendTag(&o, "PP"), AppendFixed(&o, "ppicon", 32), Words(&o, {0, 0, 3});
  AppendTag(&o, "BTN");
  // A button takes 112 bytes: two 32-byte strings, its position, a 32-byte second picture and two
  // more words. The picture's field is there even when the button has none, as in b_load.
  AppendFixed(&o, "b_save", 32), AppendFixed(&o, "save", 32), Words(&o, {10, 5});
  AppendFixed(&o, "b_save2", 32), Words(&o, {12, -30});
  AppendFixed(&o, "b_load", 32), AppendFixed(&o, "load", 32), Words(&o, {60, 5}), AppendFixed(&o, "", 32), Words(&o, {0, 0});
  // An empty slot takes its full 112 bytes and is included in the count of 3.
  AppendFixed(&o, "", 32), AppendFixed(&o, "", 32), Words(&o, {0, 0}), AppendFixed(&o, "", 32), Words(&o, {0, 0});
  Words(&o, {counted ? 1 : 0, 0, 0, 1280, 100, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  AppendTag(&o, "BTN");
  AppendFixed(&o, "b_auto", 32), AppendFixed(&o, "automode", 32), Words(&o, {5, 6}), AppendFixed(&o, "", 32), Words(&o, {0, 0});
  return o;
}
// SectionCase::bytes points to a function without parameters, which a default argument on
// WndBytes(bool) would not satisfy. The table picks this overload by the pointer's type.
inline std::vector<uint8_t> WndBytes() { return WndBytes(true); }

inline void FillSpr(GameSaveStage* s) {
  s->sprites = {{"bg01", 0, 0, 0, 0, 0, 0, 0, 0}, {"", 0, 0, 0, 0, 2, 1, 0, 0}, {"chara", -40, 80, 2, 1, 2, 3, 1, 258}};
}
inline std::vector<uint8_t> SprBytes() {
  std::vector<uint8_t> o;
  AppendFixed(&o, "bg01", 32), Words(&o, {0, 0, 0, 0, 0, 0, 0, 0});
  AppendFixed(&o, "", 32), Words(&o, {0, 0, 0, 0, 2, 1, 0, 0});
  // 258 does not fit in a byte, so a reader that kept only the low eight bits would return 2. No
  // count comes before the sprites; they run up to the next section's tag.
  AppendFixed(&o, "chara", 32), Words(&o, {-40, 80, 2, 1, 2, 3, 1, 258});
  return o;
}

inline void FillBuf(GameSaveStage* s) { s->buf = {2, 1, 0x102030, 1, -1, 1, 2, 1, "overlay1", 3, -2}; }
inline std::vector<uint8_t> BufBytes() {
  std::vector<uint8_t> o;
  Words(&o, {2, 1, 0x102030, 1, -1, 1, 2, 1});
  AppendFixed(&o, "overlay1", 32);
  Words(&o, {3, -2});
  return o;
}

inline void FillBtn(GameSaveStage* s) {
  s->buttons = {{"btn_a", "進む", 100, 600, 8, 4}, {"", "", 0, 0, 0, 0}, {"btn_b", "戻る", 300, 600, -2, 3}};
}
inline std::vector<uint8_t> BtnBytes() {
  std::vector<uint8_t> o;
  // The text lies between the position and the last two words and has no fixed width, so button
  // records here differ in length, unlike those of a window.
  AppendFixed(&o, "btn_a", 32), Words(&o, {100, 600}), AppendPadded(&o, "進む"), Words(&o, {8, 4});
  AppendFixed(&o, "", 32), Words(&o, {0, 0}), AppendPadded(&o, ""), Words(&o, {0, 0});
  AppendFixed(&o, "btn_b", 32), Words(&o, {300, 600}), AppendPadded(&o, "戻る"), Words(&o, {-2, 3});
  return o;
}

inline void FillGg(GameSaveStage* s) { s->gauges = {{255, 128, 1, 0, 10, 20, 200, 8, 50, 1, 0, 100, 40}}; }
inline std::vector<uint8_t> GgBytes() {
  std::vector<uint8_t> o;
  // The first four values share one word, the first in the high byte: 255, 128, 1 and 0 give
  // 0xFF800100.
  Words(&o, {static_cast<int32_t>(0xFF800100u), 10, 20, 200, 8, 50, 1, 0, 100, 40});
  return o;
}

// ANM has no entry, so in files built from these cases that section is only its tag.
inline const SectionCase kSectionCases[] = {
    {kHead, FillHead, HeadBytes}, {kStk, FillStk, StkBytes}, {kVar, FillVar, VarBytes},
    {kDef, FillDef, DefBytes},    {kSel, FillSel, SelBytes}, {kWnd, FillWnd, WndBytes},
    {kSpr, FillSpr, SprBytes},    {kBuf, FillBuf, BufBytes}, {kBtn, FillBtn, BtnBytes},
    {kGg, FillGg, GgBytes},
};

// Every section filled: the saved scene and its file.
inline GameSaveStage FullStage() {
  GameSaveStage s;
  for (const SectionCase& c : kSectionCases) c.fill(&s);
  return s;
}
inline SectionBytes FullSections() {
  SectionBytes b = EmptySections();
  for (const SectionCase& c : kSectionCases) b.part[c.section] = c.bytes();
  return b;
}

// RandomScene can reach these counts exactly: 4 windows, 8 sprites, 8 buttons, 4 gauges and 15
// choices. Raise them together with the generator. The over-the-table tests copy this and lower
// one field.
inline GameSaveLimits RoomyLimits() {
  GameSaveLimits l;
  l.windows = 4, l.sprites = 8, l.buttons = 8, l.gauges = 4, l.choices = 15;
  l.logLine = 4096, l.markText = 4096, l.textBuffer = 65536;
  return l;
}

}  // namespace zor_test
