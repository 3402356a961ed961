/*
 * Runs script commands and sound requests against the null-device engine and reads back what each
 * channel plays. SetUp snapshots the player's settings, starts the base engine, then installs
 * known settings, scene calls and speakers; TearDown undoes this, the settings last. A test writes
 * sounds with Loose or Archive, starts them through Request or Cmd, and checks the outcome with
 * File and Boxes. The state is held in globals, so a derived fixture calls this SetUp before its
 * own setup and this TearDown after its own cleanup.
 */
#pragma once
// The request layer on the null device: a game folder of loose sound files and archives written
// by the tests' own writers, the scene's pending and skip states, and the player's switches.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/app_base.h"
#include "base/globals.h"
#include "gfx/CArc.h"
#include "scene/frame_state.h"
#include "scene/scene_script_calls.h"
#include "script/command_table.h"
#include "script/scr_args.h"
#include "sound/VoiceSpeakers.h"
#include "sound/sound_request.h"
#include "tests/sound/sound_fixture.h"
#include "tests/support/arc_writer.h"
#include "tests/support/text.h"

namespace zor_test {

class SoundRequestTest : public SoundTest {
 protected:
  void SetUp() override {
    // Taken before any assignment below, or the test's values would be saved as the player's.
    saved_ = Settings::Take();
    SoundTest::SetUp();
    InstallSceneScriptCalls();
    SetSceneTextCalls(&ScrGetRecorder());
    std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir_.path().c_str());
    for (const char* d : {"bgm", "se", "cv"}) std::filesystem::create_directories(dir_ / d);
    g_bBgmOn = g_bSeOn = g_bVoiceOn = 1;
    // Three different levels, so a test can tell which setting was applied: a music fade from 10
    // to 100 spans 90, an ambient one from 30 spans 70.
    g_nBgmAtten = 10;
    g_nSeAtten = 30;
    g_nVoiceAtten = 40;
    g_nVoiceFilter = 3;
    g_bSoundFades = 1;
    g_bVoiceDucking = 0;
    for (int i = 0; i < kSpeakerCount; ++i) {
      g_anVoiceAtten[i] = 0;
      g_abVoiceOn[i] = 1;
    }
    g_nPendState = PND_NONE;
    g_nSkipState = SKIP_NORMAL;
    saved_speakers_ = g_cApp.m_pVoiceSpeakers;
    g_cApp.m_pVoiceSpeakers = &speakers_;
    saved_arcs_[0] = g_pBgmArc;
    saved_arcs_[1] = g_pSeArc;
    saved_arcs_[2] = g_pCvArc;
    g_pBgmArc = g_pSeArc = g_pCvArc = nullptr;
    for (int& f : g_aFadeActive) f = 0;
  }
  void TearDown() override {
    // Channels stop while speakers_ and the test's archives still exist; both are members and are
    // destroyed after TearDown.
    for (int ch = 0; ch < kSoundChannels; ++ch) StopChannel(&g_Sound, ch);
    g_pBgmArc = saved_arcs_[0];
    g_pSeArc = saved_arcs_[1];
    g_pCvArc = saved_arcs_[2];
    g_cApp.m_pVoiceSpeakers = saved_speakers_;
    g_nPendState = PND_NONE;
    g_nSkipState = SKIP_NORMAL;
    SoundTest::TearDown();
    SetSceneTextCalls(nullptr);
    ScrSetCalls(ScrRecorderCalls());
    saved_.Put();
  }

  // One second of sound in the channel's format, as a loose file of a kind's folder.
  void Loose(const std::string& folder, const std::string& name, int rate = 22050, int channels = 2) {
    Put(folder + "/" + name, Sound(name, rate, channels));
  }
  static std::vector<uint8_t> Sound(const std::string& name, int rate = 22050, int channels = 2) {
    // As many frames as the rate, hence one second at any rate.
    std::vector<int16_t> s = Tone(rate, rate, channels, 440);
    // The length test keeps size() - 4 from wrapping on short names. "rain.wav" compares from
    // index 4 and gives WAV; any other ending, ".WAV" included, gives Ogg data.
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".wav") == 0
               ? Wav(s, static_cast<uint32_t>(rate), static_cast<uint16_t>(channels))
               : WriteOgg(s, rate, channels);
  }
  // An archive of the game folder, opened; it stays open for the test.
  CArc* Archive(const std::string& file, const std::vector<ArcMember>& members) {
    EXPECT_TRUE(WriteArchiveFile(dir_ / file, members));
    // Held by pointer, so the returned address stays valid when arcs_ grows. The test itself
    // assigns it to g_pBgmArc, g_pSeArc or g_pCvArc.
    arcs_.push_back(std::make_unique<CArc>());
    EXPECT_EQ(arcs_.back()->Open((dir_ / file).c_str(), 0), 1);
    return arcs_.back().get();
  }
  static int Request(int mode, const std::string& name, const char* kind, int slot = 0) {
    // A writable copy that lasts only for the call; names over 255 characters are cut.
    char buf[256];
    std::snprintf(buf, sizeof buf, "%s", name.c_str());
    return PlaySoundByKind(mode, buf, kind, slot);
  }
  static std::string File(int ch) { return g_Sound.channels[ch].m_szFile; }
  // Runs a command handler on an argument list parsed as the interpreter parses it.
  static void Cmd(void (*handler)(), const std::string& args) {
    // Clears every slot first, so "(7)" after "(\"bgm01\",0)" doesn't inherit the old second
    // argument.
    for (int i = 0; i < kArgCount; ++i) {
      std::memset(g_apArgs[i], 0, kArgBufSize);
      g_anArgType[i] = 0;
    }
    const char* p = args.c_str();
    ScrParseArgs(g_apArgs, &p, g_anArgType);
    handler();
  }
  struct Box {
    std::string caption, text;
    bool operator==(const Box&) const = default;
  };
  // Taking the boxes also empties the record, so each call returns only those shown since the last
  // one.
  static std::vector<Box> Boxes() {
    std::vector<Box> out;
    for (const auto& b : plat::headless::TakeBoxes()) out.push_back({b.caption, b.text});
    return out;
  }

  // The live settings a test changes, put back afterwards.
  struct Settings {
    int32_t bgmOn, seOn, voiceOn, bgmAtten, seAtten, voiceAtten, filter, fades, ducking, stopOnAdvance;
    int32_t voiceAttens[kSpeakerCount], voiceOns[kSpeakerCount];
    static Settings Take() {
      // Positional: the order must match the declarations above, since swapping two int32_t fields
      // would still compile.
      Settings s{g_bBgmOn, g_bSeOn, g_bVoiceOn, g_nBgmAtten, g_nSeAtten, g_nVoiceAtten,
                 g_nVoiceFilter, g_bSoundFades, g_bVoiceDucking, g_bVoiceStopOnAdvance, {}, {}};
      std::memcpy(s.voiceAttens, g_anVoiceAtten, sizeof s.voiceAttens);
      std::memcpy(s.voiceOns, g_abVoiceOn, sizeof s.voiceOns);
      return s;
    }
    void Put() const {
      g_bBgmOn = bgmOn;
      g_bSeOn = seOn;
      g_bVoiceOn = voiceOn;
      g_nBgmAtten = bgmAtten;
      g_nSeAtten = seAtten;
      g_nVoiceAtten = voiceAtten;
      g_nVoiceFilter = filter;
      g_bSoundFades = fades;
      g_bVoiceDucking = ducking;
      g_bVoiceStopOnAdvance = stopOnAdvance;
      std::memcpy(g_anVoiceAtten, voiceAttens, sizeof voiceAttens);
      std::memcpy(g_abVoiceOn, voiceOns, sizeof voiceOns);
    }
  };
  Settings saved_{};
  VoiceSpeakers speakers_;
  VoiceSpeakers* saved_speakers_ = nullptr;
  CArc* saved_arcs_[3] = {};
  std::vector<std::unique_ptr<CArc>> arcs_;
};

}  // namespace zor_test
