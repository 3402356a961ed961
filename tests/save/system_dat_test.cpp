// save\system.dat: the defaults of a first start, the face's place in the layout, round trips,
// damaged files, and the files the reader could not read.
#include <cstring>
#include <functional>

#include "app/display_mode.h"
#include "tests/save/save_fixture.h"
#include "tests/support/save_writer.h"

namespace zor_test {
namespace {

using V = SystemDatValues;
// Title and text of the box that a damaged file, an unreadable one and a first start that cannot
// write its file have in common. Failing saves show a different box.
const SaveBox kLoadFailed{"エラー", "システム情報のロードに失敗しました。"};

// Reads a little-endian word: bytes 3C 00 00 00 give 60. The last byte is cast before its shift
// because a promoted int would overflow at 0x80 and above. There is no bounds check, so off + 3
// must lie inside the file.
uint32_t WordAt(const std::vector<uint8_t>& b, size_t off) {
  return static_cast<uint32_t>(b[off]) | b[off + 1] << 8 | b[off + 2] << 16 | static_cast<uint32_t>(b[off + 3]) << 24;
}

// Every live value away from its default, so a test sees what a load set.
void Scramble() {
  std::strcpy(g_szFontFace, "junk");
  // A setting that the load forgets stays 77 and fails ExpectLive, so a new setting has to be
  // added both here and in LiveValues. The font width is in this list although the file has no
  // word for it.
  for (int32_t* p : {&g_nScreenMode, &g_bBgmOn, &g_bVoiceOn, &g_bSeOn, &g_bSkipEffects, &g_bSkipReadOnly,
                     &g_nBgmAtten, &g_nVoiceAtten, &g_nSeAtten, &g_nTextSpeed, &g_nAutoMsPerChar, &g_nAutoBaseSec,
                     &g_nAutoMinSec, &g_nWindowOpacity, &g_bAutoCursor, &g_bSoundFades, &g_bVoiceDucking,
                     &g_bVoiceStopOnAdvance, &g_nVoiceFilter, &g_nGlyphSource, &g_nFontHeight, &g_nFontWidth,
                     &g_bAutoMode, &g_bAutoAtOnce, &g_bNudePatch}) {
    *p = 77;
  }
  for (int i = 0; i < kSpeakerCount; ++i) g_anVoiceAtten[i] = g_abVoiceOn[i] = 77;
}

// The live values as the file's words, to compare with what a writer made.
V LiveValues() {
  V v;
  v.face = g_szFontFace;
  // The order here is the order of the words in the file: these eleven fill bytes 0 to 43, just
  // before the face. The index names of SystemDatValues (kScreenMode, kBgmAtten and so on) depend
  // on it.
  const int32_t head[] = {g_nScreenMode, g_bBgmOn,    g_bVoiceOn,  g_bSeOn,     g_bSkipEffects, g_nBgmAtten,
                          g_nVoiceAtten, g_nSeAtten,  g_nTextSpeed, g_nGlyphSource, g_bSkipReadOnly};
  // These thirteen words follow the padded face, so their offsets depend on its length, and the
  // two per-speaker tables come straight after them.
  const int32_t tail[] = {g_nFontHeight,   g_bSoundFades,  g_bVoiceDucking, g_bVoiceStopOnAdvance, g_nVoiceFilter,
                          g_bAutoMode,     g_nAutoMsPerChar, g_nAutoBaseSec, g_nAutoMinSec,       g_bAutoAtOnce,
                          g_nWindowOpacity, g_bAutoCursor,  g_bNudePatch};
  // The copy takes its size from the destination, so the local arrays must hold at least as many
  // words as v.head and v.tail, or it reads past their end.
  std::memcpy(v.head, head, sizeof v.head);
  std::memcpy(v.tail, tail, sizeof v.tail);
  std::memcpy(v.voiceAtten, g_anVoiceAtten, sizeof v.voiceAtten);
  std::memcpy(v.voiceOn, g_abVoiceOn, sizeof v.voiceOn);
  return v;
}

// Compares word by word instead of as one block, so that a failure names the setting or the
// speaker that is wrong.
void ExpectLive(const V& want) {
  const V got = LiveValues();
  EXPECT_EQ(got.face, want.face);
  for (int i = 0; i < V::kHeadCount; ++i) EXPECT_EQ(got.head[i], want.head[i]) << "word " << i;
  for (int i = 0; i < V::kTailCount; ++i) EXPECT_EQ(got.tail[i], want.tail[i]) << "word " << i << " after the face";
  for (int i = 0; i < kSpeakerCount; ++i) {
    EXPECT_EQ(got.voiceAtten[i], want.voiceAtten[i]) << "speaker " << i;
    EXPECT_EQ(got.voiceOn[i], want.voiceOn[i]) << "speaker " << i;
  }
  // The width is not stored in the file. A load has to derive it from the height, which is why
  // Scramble spoils both.
  EXPECT_EQ(g_nFontWidth, g_nFontHeight);
}

// Values of a player who changed everything: each differs from its default.
V Changed() {
  V v;
  v.face = "IPAGothic";
  // Both lists use the order of LiveValues, so 10, 20, 30 are the BGM, voice and sound effect
  // attenuations. Each value must also be one the reader accepts, or the round trip would count as
  // damage.
  const int32_t head[] = {2, 0, 0, 0, 1, 10, 20, 30, 1, 0, 0};
  const int32_t tail[] = {24, 0, 1, 1, 1, 1, 120, 3, 2, 1, 40, 1, 0};
  std::memcpy(v.head, head, sizeof v.head);
  std::memcpy(v.tail, tail, sizeof v.tail);
  for (int i = 0; i < kSpeakerCount; ++i) {
    // The remainder keeps attenuations within 0 to 100: speaker 100 gets 100 and speaker 101
    // starts again at 0. The limit itself is thereby tested as a valid value.
    v.voiceAtten[i] = i % 101;
    v.voiceOn[i] = i % 2;
  }
  return v;
}

using SystemDat = SaveTest;

TEST_F(SystemDat, AFirstStartTakesTheDefaultsAndWritesThemAtOnce) {
  Scramble();
  EXPECT_EQ(LoadSystemData(), 1);
  ExpectLive(V());
  EXPECT_EQ(std::string(g_szFontFace), std::string(g_DefaultSettings.szFontFace));
  const std::vector<uint8_t> file = Read("system.dat");
  // An assertion that stops the test, because the fixed offsets and iterators below would run
  // outside a shorter file.
  ASSERT_EQ(file.size(), 1292u);
  EXPECT_EQ(file, SystemDatBytes(V()));
  // By hand: the 13-byte face and its NUL fill four words, so the font height sits at 60, the
  // content switch at 108, the per-speaker tables from 112 and the data ends at 1136.
  const uint8_t face[] = {0x82, 0x6C, 0x82, 0x72, 0x20, 0x83, 0x53, 0x83, 0x56, 0x83, 0x62, 0x83, 0x4E, 0, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 44, file.begin() + 60), std::vector<uint8_t>(face, face + 16));
  // Offset 20 is word 5 of the head, the BGM attenuation.
  EXPECT_EQ(WordAt(file, 20), 60u);
  EXPECT_EQ(WordAt(file, 60), 20u);
  EXPECT_EQ(WordAt(file, 108), 1u);
  EXPECT_EQ(WordAt(file, 112), 20u);
  // The table has one word for each speaker, so these two lines read the defaults of speakers 2
  // and 7, which differ from speaker 0's 20.
  EXPECT_EQ(WordAt(file, 112 + 4 * 2), 24u);
  EXPECT_EQ(WordAt(file, 112 + 4 * 7), 22u);
  EXPECT_EQ(WordAt(file, 1132), 1u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1136, file.end()), std::vector<uint8_t>(1292 - 1136, 0));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SystemDat, TheFaceLengthMovesTheWordsAfterIt) {
  struct Case {
    std::string face;
    // The NUL always has room: "ABC" gives 7 / 4 = 1 word, while "ABCD" gives 8 / 4 = 2, the
    // second all zeros. 31 letters are the longest face that fits 32 bytes with its NUL.
    size_t words;  // (length + 4) / 4
  } cases[] = {{"ABC", 1}, {"ABCD", 2}, {std::string(31, 'F'), 8}, {"ＭＳ ゴシック", 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face.size());
    // Starts each case from the defaults, since the load at the end of the previous one left its
    // own face and values in the globals.
    SetDefaultSettingGlobals();
    std::snprintf(g_szFontFace, sizeof g_szFontFace, "%s", c.face.c_str());
    g_nFontHeight = 24;
    g_abVoiceOn[127] = 0;
    ASSERT_EQ(SaveSystemData(), 1);
    const std::vector<uint8_t> file = Read("system.dat");
    V want;
    want.face = c.face;
    want.tail[V::kFontHeight] = 24;
    want.voiceOn[127] = 0;
    EXPECT_EQ(file, SystemDatBytes(want));
    const size_t f = c.words;
    std::vector<uint8_t> field(file.begin() + 44, file.begin() + 44 + 4 * f);
    std::vector<uint8_t> padded(c.face.begin(), c.face.end());
    padded.resize(4 * f, 0);
    EXPECT_EQ(field, padded);
    EXPECT_EQ(WordAt(file, 44 + 4 * f), 24u);
    // After the face come 13 words and two tables of 128, 1,076 bytes in all, so the data ends at
    // 44 + 4f + 1076 = 1120 + 4f and the last switch sits four bytes earlier. With f = 4 that is
    // 1132.
    EXPECT_EQ(WordAt(file, 1116 + 4 * f), 0u);   // the last switch, speaker 127
    EXPECT_EQ(WordAt(file, 1112 + 4 * f), 1u);
    // The zero fill shrinks as the face grows, which keeps the file at 1,292 bytes: 168 bytes of
    // fill for one word of face, 140 for eight.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + 1120 + 4 * f, file.end()), std::vector<uint8_t>(172 - 4 * f, 0));

    Scramble();
    EXPECT_EQ(LoadSystemData(), 1);
    ExpectLive(want);
    ASSERT_EQ(SaveSystemData(), 1);
    EXPECT_EQ(Read("system.dat"), file);
  }
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SystemDat, EveryChangedValueComesBackAndWritesTheSameBytes) {
  const std::vector<uint8_t> bytes = SystemDatBytes(Changed());
  Write("system.dat", bytes);
  Scramble();
  EXPECT_EQ(LoadSystemData(), 1);
  ExpectLive(Changed());
  EXPECT_EQ(g_nScreenMode, 2);
  ASSERT_EQ(SaveSystemData(), 1);
  EXPECT_EQ(Read("system.dat"), bytes);
  EXPECT_FALSE(Exists("system.dat.bad"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SystemDat, ALongerFileIsReadForItsFirst1292Bytes) {
  // The extra bytes are not zero, so they would show up if the reader took them for data. Being
  // too long does not count as damage, while being one byte short does.
  std::vector<uint8_t> bytes = SystemDatBytes(Changed());
  bytes.insert(bytes.end(), 5000, 0xEE);
  Write("system.dat", bytes);
  EXPECT_EQ(LoadSystemData(), 1);
  ExpectLive(Changed());
  EXPECT_TRUE(Boxes().empty());
  EXPECT_FALSE(Exists("system.dat.bad"));
}

// A damaged file: what it holds intact is used, the rest takes its defaults, the reader's message
// is shown, the file is kept aside as system.dat.bad, and shutdown writes the settings in use.
TEST_F(SystemDat, ADamagedFileKeepsWhatIsIntactAndIsSetAside) {
  const V changed = Changed();
  // The index one past the last tail word gives the start of the per-speaker tables. "IPAGothic"
  // takes three words, so that is 44 + 12 + 52 = 108.
  const size_t tables = SystemDatTailOffset(changed.face, V::kTailCount);
  struct Case {
    const char* what;
    std::function<void(std::vector<uint8_t>*)> damage;
    std::function<void(V*)> expect;  // from the changed values to what the load gives
  } cases[] = {
      {"empty", [](auto* b) { b->clear(); }, [](V* v) { *v = V(); }},
      {"cut after three words", [](auto* b) { b->resize(12); },
       [](V* v) {
         V d;
         std::memcpy(d.head, v->head, 3 * 4);
         *v = d;
       }},
      {"cut inside the face", [](auto* b) { b->resize(48); },
       [](V* v) {
         // 48 bytes hold the whole head and only the first four letters of the face. Without the
         // NUL the face is unusable, and so is everything placed after it.
         V d;
         std::memcpy(d.head, v->head, sizeof d.head);
         *v = d;
       }},
      {"cut before the per-speaker tables", [&](auto* b) { b->resize(tables); },
       [](V* v) {
         V d;
         std::memcpy(v->voiceAtten, d.voiceAtten, sizeof d.voiceAtten);
         std::memcpy(v->voiceOn, d.voiceOn, sizeof d.voiceOn);
       }},
      {"cut inside the attenuations", [&](auto* b) { b->resize(tables + 4 * 10 + 2); },
       [](V* v) {
         V d;
         // The cut leaves ten whole attenuations and two bytes of the eleventh. A half word is not
         // used, so speakers 10 to 127, 118 of them, take their defaults.
         std::memcpy(v->voiceAtten + 10, d.voiceAtten + 10, sizeof(int32_t) * 118);
         std::memcpy(v->voiceOn, d.voiceOn, sizeof d.voiceOn);
       }},
      {"cut inside the zero fill", [](auto* b) { b->resize(1291); }, [](V*) {}},
      {"a face without its NUL in 32 bytes",
       [](auto* b) { std::memset(b->data() + 44, 'A', 40); },
       [](V* v) {
         // The head lies before the face at fixed offsets, so it survives even when the face has
         // no end.
         V d;
         std::memcpy(d.head, v->head, sizeof d.head);
         *v = d;  // the words after the face have no known place
       }},
      {"an empty face",
       [&](auto* b) {
         // Unlike a face without a NUL, an empty one still has a known length of one zero word.
         // The words after it can be found, and only the face takes its default.
         V e = changed;
         e.face = "";
         *b = SystemDatBytes(e);
       },
       [](V* v) { v->face = V().face; }},
      {"values out of range",
       [&](auto* b) {
         // Several of these are one step past a limit: 101 where 100 is accepted, screen mode 3
         // where 2 is. Each bad word takes its own default and leaves its neighbours as the file
         // had them.
         V e = changed;
         e.head[V::kScreenMode] = 3;
         e.head[V::kBgmAtten] = 101;
         e.head[V::kSeAtten] = -1;
         e.head[V::kSkipEffects] = 2;
         e.head[V::kGlyphSource] = -5;
         e.tail[V::kFontHeight] = 0;
         e.tail[V::kWindowOpacity] = 101;
         e.tail[V::kAutoMsPerChar] = 201;
         e.tail[V::kVoiceFilter] = 4;
         e.tail[V::kNudePatch] = 0x7FFFFFFF;
         e.voiceAtten[20] = 200;
         e.voiceOn[3] = 2;
         *b = SystemDatBytes(e);
       },
       [](V* v) {
         const V d;
         for (int i : {V::kScreenMode, V::kBgmAtten, V::kSeAtten, V::kSkipEffects, V::kGlyphSource}) v->head[i] = d.head[i];
         for (int i : {V::kFontHeight, V::kWindowOpacity, V::kAutoMsPerChar, V::kVoiceFilter, V::kNudePatch})
           v->tail[i] = d.tail[i];
         v->voiceAtten[20] = d.voiceAtten[20];
         v->voiceOn[3] = d.voiceOn[3];
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Removes the copy that the previous case set aside, so the one checked below must come from
    // this load.
    std::filesystem::remove(Save() / "system.dat.bad");
    std::vector<uint8_t> bytes = SystemDatBytes(changed);
    c.damage(&bytes);
    Write("system.dat", bytes);
    Scramble();
    // The result is 0 although the intact values are in use: it reports the damage, not a load
    // without effect.
    EXPECT_EQ(LoadSystemData(), 0);
    EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
    V want = changed;
    c.expect(&want);
    ExpectLive(want);
    EXPECT_EQ(Read("system.dat.bad"), bytes);  // nothing the file held is lost
    // The file is moved, not copied, so the save below creates a new one.
    EXPECT_FALSE(Exists("system.dat"));
    // Shutdown writes the settings in use, which read back whole.
    ASSERT_EQ(SaveSystemData(), 1);
    EXPECT_EQ(Read("system.dat"), SystemDatBytes(want));
  }
}

TEST_F(SystemDat, AFileThatCannotBeReadIsNotWrittenOverAtShutdown) {
  const std::vector<uint8_t> bytes = SystemDatBytes(Changed());
  Write("system.dat", bytes);
  Scramble();
  plat::SetFault(plat::Fault::kFileOpen, true);
  EXPECT_EQ(LoadSystemData(), 0);
  // The fault is cleared before the save, so the 0 that SaveSystemData returns comes from the
  // earlier failed load and not from a file that still cannot be opened.
  plat::SetFault(plat::Fault::kFileOpen, false);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  ExpectLive(V());  // the game runs with the defaults, not with nothing
  // Here nothing was set aside, so writing the defaults would destroy the player's only copy. The
  // save refuses, and does so without a box.
  EXPECT_EQ(SaveSystemData(), 0);
  EXPECT_EQ(Read("system.dat"), bytes);
  EXPECT_FALSE(Exists("system.dat.bad"));
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(SystemDat, FailedWritesKeepTheOldFile) {
  const std::vector<uint8_t> bytes = SystemDatBytes(Changed());
  Write("system.dat", bytes);
  ASSERT_EQ(LoadSystemData(), 1);
  // Makes the settings differ from the file, so that the unchanged bytes below prove that the
  // failed write did not touch it.
  g_nBgmAtten = 99;
  plat::SetFault(plat::Fault::kFileWrite, true);
  EXPECT_EQ(SaveSystemData(), 0);
  EXPECT_EQ(Boxes(), (std::vector<SaveBox>{{"確認", "システム情報のセーブに失敗しました。"}}));
  EXPECT_EQ(Read("system.dat"), bytes);

  // The file a first start cannot make is the reader's failure; the game goes on with the defaults.
  std::filesystem::remove(Save() / "system.dat");
  Scramble();
  // The write fault is still set. With no file the load tries to write the defaults, and that
  // failure is shown with the load message, not the save message.
  EXPECT_EQ(LoadSystemData(), 0);
  EXPECT_EQ(Boxes(), std::vector<SaveBox>{kLoadFailed});
  ExpectLive(V());
  EXPECT_FALSE(Exists("system.dat"));
}

}  // namespace
}  // namespace zor_test
