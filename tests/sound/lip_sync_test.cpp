// Lip sync: the spans of a .cog file and the mouth state at their edges, files cut short or
// without an end mark, and the mouths of the shown speakers following a voice and resting after it.
#include "scene/scene_links.h"
#include "scene/scene_sound.h"
#include "scene/scene_tables.h"
#include "scene/text_links.h"
#include "sound/sound_links.h"
#include "tests/sound/sound_request_fixture.h"
#include "tests/support/cog_writer.h"

namespace zor_test {
namespace {

// A lip-sync file of the spans, with or without its end mark.
std::vector<uint8_t> Cog(const std::vector<CogSpan>& spans, bool endMark) { return WriteCog(spans, endMark); }

int MouthOf(const std::vector<uint8_t>& bytes, uint32_t t) {
  VoiceSpeakers vs;
  auto* data = static_cast<uint8_t*>(std::malloc(bytes.size()));
  std::memcpy(data, bytes.data(), bytes.size());
  vs.SetCogData(data, bytes.size());
  vs.m_dwLipStart = 1000;
  return vs.MouthAt(1000 + t);
}

constexpr int kSpeaks = 1, kRests = 2;

TEST(LipSyncSpans, TheMouthRestsStrictlyInsideASpanAndAfterTheLast) {
  const std::vector<uint8_t> three = Cog({{100, 200}, {300, 400}, {500, 600}}, true);
  // A seventeenth pair is never read.
  const std::vector<uint8_t> full = WriteCog(SixteenCogSpans(), false, {2000, 3000});
  // Half a span at the end of the file.
  const std::vector<uint8_t> cut = WriteCog({{100, 200}}, false, {300});
  struct Case {
    const char* what;
    const std::vector<uint8_t>* file;
    uint32_t t;
    int mouth;
  } cases[] = {
      {"three", &three, 0, kSpeaks},     {"three", &three, 100, kSpeaks},  {"three", &three, 101, kRests},
      {"three", &three, 199, kRests},    {"three", &three, 200, kSpeaks},  {"three", &three, 250, kSpeaks},
      {"three", &three, 350, kRests},    {"three", &three, 600, kSpeaks},  {"three", &three, 601, kRests},
      {"sixteen", &full, 25, kRests},    {"sixteen", &full, 75, kSpeaks},  {"sixteen", &full, 1525, kRests},
      {"sixteen", &full, 1550, kSpeaks}, {"sixteen", &full, 1551, kRests}, {"sixteen", &full, 2500, kRests},
      {"cut", &cut, 150, kRests},        {"cut", &cut, 250, kRests},
  };
  for (const Case& c : cases) EXPECT_EQ(MouthOf(*c.file, c.t), c.mouth) << c.what << " at " << c.t;
  LipSpan out[kMaxLipSpans];
  EXPECT_EQ(ParseCogSpans(three.data(), three.size(), out), 3);
  EXPECT_EQ(ParseCogSpans(full.data(), full.size(), out), 16);
  EXPECT_EQ(ParseCogSpans(cut.data(), cut.size(), out), 1);
  // Ten bytes: not even the header; there is data, but no span, so the mouth keeps moving.
  const std::vector<uint8_t> ten(10, 0xFF);
  EXPECT_EQ(ParseCogSpans(ten.data(), ten.size(), out), 0);
  for (uint32_t t : {0u, 500u, 100000u}) EXPECT_EQ(MouthOf(ten, t), kSpeaks) << t;
  VoiceSpeakers none;
  EXPECT_EQ(none.MouthAt(5000), 0);
}

// A kind-2 speaker with a base group and one mouth group.
struct Speaker {
  explicit Speaker(const char* name) {
    std::snprintf(image.m_szName, sizeof image.m_szName, "%s", name);
    image.m_nKind = 2;
    image.m_nSequences = 2;
    groups[0] = &base;
    groups[1] = &mouth;
    groups[2] = static_cast<GrpGroup*>(kGrpListEnd);
    image.m_ppGroups = groups;
    // entry 0: type 0, one step; entry 1: the mouth (type 2), two steps.
    static uint8_t table[] = {0, 0, 1, 0, 0, 0, 0, 2, 2, 0, 1, 0, 2, 0};
    image.m_pStepTable = reinterpret_cast<uint16_t*>(table);
    image.m_nStepTableSize = sizeof table;
    base.bRepeat = 1;
  }
  GrpImage image;
  GrpGroup base{}, mouth{};
  GrpGroup* groups[3];
};

class LipSyncRequest : public SoundRequestTest {
 protected:
  void SetUp() override {
    SoundRequestTest::SetUp();
    saved_table_ = g_ppSprites;
    saved_mouths_ = g_SceneLinks.MouthLipSync;
    table_[0] = &background_.image;
    table_[1] = &t1_.image;
    table_[2] = &t10_.image;
    table_[3] = SceneTableEnd<GrpImage>();
    g_ppSprites = table_;
    InstallSoundLinks();
    Loose("cv", "mwd001.ogg", 44100, 1);
    Loose("cv", "ga001.ogg", 44100, 1);
    Put("cv/mwd001.cog", Cog({{100, 200}}, true));
    Put("cv/ga001.cog", Cog({{100, 200}}, true));
  }
  void TearDown() override {
    g_ppSprites = saved_table_;
    g_SceneLinks.MouthLipSync = saved_mouths_;
    SetSceneSound(nullptr);
    ResetTextSoundLinks();
    SoundRequestTest::TearDown();
  }
  static int Lip(const Speaker& s, uint32_t now) { return g_SceneLinks.MouthLipSync(&s.image, 1, now); }
  Speaker background_{"bg01"}, t1_{"T1_akira"}, t10_{"T10_other"};
  GrpImage* table_[4];
  GrpImage** saved_table_ = nullptr;
  decltype(g_SceneLinks.MouthLipSync) saved_mouths_ = nullptr;
};

TEST_F(LipSyncRequest, TheLipSyncSpeakersMouthFollowsAVoiceAndRestsWhenItStops) {
  ASSERT_EQ(Request(1, "mwd001", "cv"), 1);
  EXPECT_EQ(speakers_.m_nSpans, 1);
  EXPECT_EQ(t1_.mouth.bRepeat, 1u);
  EXPECT_EQ(t1_.base.bRepeat, 1u);
  EXPECT_EQ(t10_.mouth.bRepeat, 0u);  // "T1" followed by a digit is someone else
  EXPECT_EQ(background_.mouth.bRepeat, 0u);
  const uint32_t start = speakers_.m_dwLipStart;
  EXPECT_EQ(Lip(t1_, start + 50), kSpeaks);
  EXPECT_EQ(Lip(t1_, start + 150), kRests);
  EXPECT_EQ(Lip(t10_, start + 50), 0);
  StopVoice();
  EXPECT_EQ(t1_.mouth.bRepeat, 0u);
  EXPECT_EQ(Lip(t1_, start + 50), 0);

  // Another speaker's voice loads its data but moves no mouth; a voice without a .cog clears it.
  ASSERT_EQ(Request(1, "ga001", "cv"), 1);
  EXPECT_NE(speakers_.m_pCogData, nullptr);
  EXPECT_EQ(t1_.mouth.bRepeat, 0u);
  Loose("cv", "mwd002.ogg", 44100, 1);
  ASSERT_EQ(Request(1, "mwd002", "cv"), 1);
  EXPECT_EQ(speakers_.m_pCogData, nullptr);
  EXPECT_EQ(speakers_.m_nSpans, 0);
  EXPECT_EQ(File(SND_VOICE), "mwd002.ogg");  // the voice plays all the same
}

}  // namespace
}  // namespace zor_test
