#pragma once
// The sound engine on the null device of the headless back end: nineteen channels with their
// threads, cursors on the virtual clock, files written by the test's own writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/system_init.h"
#include "platform/clock.h"
#include "platform/dsound.h"
#include "platform/headless/driver.h"
#include "platform/window.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"
#include "tests/support/scr_recorder.h"
#include "tests/support/sound_writer.h"
#include "tests/support/temp_dir.h"

namespace zor_test {

inline void ResetSoundState() {
  g_BgmState = {};
  g_EnvState = {};
  g_SeState = {};
  g_pCvArcOpen.store(nullptr);
  for (auto& c : g_Sound.channels) {
    c.m_nLoopStart = kNoLoop;
    c.m_nLoopEnd = kNoLoop;
    c.m_pArc = nullptr;
    c.m_bFinished.store(0);
  }
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallScrRecorder();
    ResetSoundState();
    InitChannelLocks();
    ASSERT_EQ(InitSound(&g_Sound, nullptr), 1);
    g_bSoundReady = 1;
    Drain();
    plat::headless::ClearBoxes();
  }
  void TearDown() override {
    ShutdownSound(&g_Sound);
    g_bSoundReady = 0;
    DeleteChannelLocks();
    Drain();
    ResetSoundState();
  }
  static void Drain() {
    plat::MSG m;
    while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
    }
  }
  // Waits (on the virtual clock) for the end message of a channel: its time, or 0 when none
  // came within ms. Messages for other channels are dropped.
  static plat::DWORD WaitEnd(int ch, plat::DWORD ms) {
    plat::DWORD until = plat::GetTickCount() + ms;
    while (plat::GetTickCount() < until) {
      plat::MSG m;
      while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE))
        if (m.message == plat::WM_USER + 1 && static_cast<int>(m.wParam) == ch) return m.time;
      plat::Sleep(10);
    }
    return 0;
  }
  // A file of the temporary folder under the program's path spelling.
  std::string Put(const std::string& name, const std::vector<uint8_t>& bytes) {
    std::string path = dir_ / name;
    EXPECT_TRUE(WriteHostFile(path, bytes));
    return path;
  }
  // The bytes of one half of a channel's ring as it stands.
  static std::vector<uint8_t> Half(int ch, int which) {
    SoundChannel& c = g_Sound.channels[ch];
    void* p = nullptr;
    plat::DWORD n = 0;
    c.m_pBuffer->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER);
    auto* b = static_cast<uint8_t*>(p) + which * c.HalfBytes();
    return std::vector<uint8_t>(b, b + c.HalfBytes());
  }
  TempDir dir_;
};

// WAV bytes of 16-bit samples in a channel's format.
inline std::vector<uint8_t> Wav(const std::vector<int16_t>& samples, uint32_t rate, uint16_t channels) {
  WavSpec s;
  s.rate = rate;
  s.channels = channels;
  return WriteWav(s, SampleBytes(samples));
}

}  // namespace zor_test
