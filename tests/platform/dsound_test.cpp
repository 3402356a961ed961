// The emulated sound device: cursors on the virtual clock, notifications, the mixer.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/clock.h"
#include "platform/dsound.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"

namespace {

using namespace plat;

// Derives the block size and byte rate from the other fields, so they cannot disagree: 16-bit
// stereo is 4 bytes a frame, and at 22,050 Hz that makes 88,200 bytes a second.
WAVEFORMATEX Format(DWORD rate, WORD channels, WORD bits = 16) {
  WAVEFORMATEX f{};
  f.wFormatTag = WAVE_FORMAT_PCM;
  f.nChannels = channels;
  f.nSamplesPerSec = rate;
  f.wBitsPerSample = bits;
  f.nBlockAlign = static_cast<WORD>(channels * bits / 8);
  f.nAvgBytesPerSec = f.nBlockAlign * rate;
  return f;
}

// A two-second ring with notifications at 0, at the middle and at stop.
struct Ring {
  IDirectSound* ds = nullptr;
  IDirectSoundBuffer* buf = nullptr;
  IDirectSoundNotify* notify = nullptr;
  HANDLE ev[3] = {};
  WAVEFORMATEX fmt;
  DWORD bytes;

  // Two seconds of sound: 176,400 bytes for 22,050 Hz stereo, with the middle notification at byte
  // 88,200, one second in.
  explicit Ring(WAVEFORMATEX f) : fmt(f), bytes(f.nAvgBytesPerSec * 2) {
    EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DS_OK);
    DSBUFFERDESC d{36, DSBCAPS_CTRLVOLUME | DSBCAPS_CTRLPOSITIONNOTIFY, bytes, 0, &fmt};
    EXPECT_EQ(ds->CreateSoundBuffer(&d, &buf, nullptr), DS_OK);
    EXPECT_EQ(buf->QueryNotify(&notify), DS_OK);
    // Auto-reset events: a successful wait uses up the signal, so one notification can be counted
    // once.
    for (auto& e : ev) e = CreateEvent(false, false);
    DSBPOSITIONNOTIFY n[3] = {{0, ev[0]}, {bytes / 2, ev[1]}, {DSBPN_OFFSETSTOP, ev[2]}};
    EXPECT_EQ(notify->SetNotificationPositions(3, n), DS_OK);
  }
  // The events are closed last because the buffer refers to them until it is released.
  ~Ring() {
    notify->Release();
    buf->Release();
    ds->Release();
    for (auto& e : ev) CloseHandle(e);
  }
  // The next notification and the virtual time it came at.
  std::pair<int, DWORD> Next(DWORD ms = 5000) {
    // Waits for any one of the three events; -1 stands for a time-out. The time is read straight
    // after the wait, so it is the moment the event woke this thread.
    DWORD r = WaitForMultipleObjects(3, ev, 0, ms);
    return {r == WAIT_TIMEOUT ? -1 : static_cast<int>(r - WAIT_OBJECT_0), GetTickCount()};
  }
  // The zero time-out leaves the virtual clock alone. A true result also consumes the signal, so
  // asking twice tells one notification from two.
  bool Pending(int i) { return WaitForSingleObject(ev[i], 0) == WAIT_OBJECT_0; }
};

TEST(SoundDevice, NotificationsFollowTheVirtualClock) {
  headless::SetClock(1000);
  Ring r(Format(22050, 2));
  ASSERT_EQ(r.buf->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_TRUE(r.Pending(0)) << "offset 0 fires when play starts at position 0";
  // Play starts at 1000 and the ring lasts 2000 ms, so the middle passes at 2000 and 4000 and the
  // wrap to offset 0 at 3000 and 5000.
  struct {
    int event;
    DWORD at;
  } expected[] = {{1, 2000}, {0, 3000}, {1, 4000}, {0, 5000}};
  for (const auto& e : expected) {
    auto [got, at] = r.Next();
    EXPECT_EQ(got, e.event);
    EXPECT_EQ(at, e.at);
  }
  Sleep(500);
  DWORD play = 0;
  r.buf->GetCurrentPosition(&play, nullptr);
  // The cursor wrapped at 5000, so 500 ms later it is 11,025 frames of 4 bytes into the ring, byte
  // 44,100.
  EXPECT_EQ(play, 22050u / 2 * 4);
  ASSERT_EQ(r.buf->Stop(), DS_OK);
  EXPECT_TRUE(r.Pending(2));
  EXPECT_FALSE(r.Pending(2)) << "one stop, one notification";
  r.buf->Stop();
  EXPECT_FALSE(r.Pending(2)) << "stopping a stopped buffer notifies nothing";
  // 3000 ms is longer than the whole ring, so a cursor still moving would have signalled.
  EXPECT_EQ(r.Next(3000).first, -1) << "a stopped cursor passes nothing";
  // Play goes on from where it stopped (a quarter into the ring): the middle comes 0.5 s later.
  DWORD before = GetTickCount();
  r.buf->Play(0, 0, DSBPLAY_LOOPING);
  EXPECT_FALSE(r.Pending(0));
  auto [got, at] = r.Next();
  EXPECT_EQ(got, 1);
  // From byte 44,100 to the middle at 88,200 is half a second. A restart from 0 would take a full
  // second and would signal event 0 as well.
  EXPECT_EQ(at - before, 500u);
  r.buf->Stop();
}

TEST(SoundDevice, PositionsAndLocksStayInsideTheRing) {
  Ring r(Format(44100, 1));
  void *p1, *p2;
  DWORD n1, n2;
  // The lock runs over the end of the ring: 100 bytes remain there and the other 200 continue from
  // the start.
  ASSERT_EQ(r.buf->Lock(r.bytes - 100, 300, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_EQ(n1, 100u);
  EXPECT_EQ(n2, 200u);
  // Both parts lie in the same memory: the first ends exactly one ring length after the start of
  // the second.
  EXPECT_EQ(static_cast<uint8_t*>(p1) + 100, static_cast<uint8_t*>(p2) + r.bytes);
  // Valid offsets end at bytes - 1, so the ring's size itself is refused as a start, and below as
  // a cursor position.
  EXPECT_NE(r.buf->Lock(r.bytes, 10, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_NE(r.buf->Lock(0, r.bytes + 2, &p1, &n1, &p2, &n2, 0), DS_OK);
  EXPECT_NE(r.buf->SetCurrentPosition(r.bytes), DS_OK);
  EXPECT_EQ(r.buf->SetVolume(-10001), DSERR_INVALIDPARAM);
  r.buf->Play(0, 0, DSBPLAY_LOOPING);
  DSBPOSITIONNOTIFY n{0, r.ev[0]};
  EXPECT_NE(r.notify->SetNotificationPositions(1, &n), DS_OK) << "positions are set only while stopped";
  r.buf->Stop();
}

TEST(SoundDevice, NoDeviceWhenSoundCannotOpen) {
  SetFault(Fault::kSound, true);
  // A non-null marker, so the test can tell that the failing call writes null.
  IDirectSound* ds = reinterpret_cast<IDirectSound*>(1);
  EXPECT_EQ(DirectSoundCreate(nullptr, &ds, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(ds, nullptr);
}

TEST(SoundDevice, GainIsTenToTheVolumeOverTwoThousand) {
  // The minimum is true silence: the formula alone would give 10 to the -5 for -10000, not 0.
  EXPECT_EQ(VolumeToGain(DSBVOLUME_MIN), 0.0);
  EXPECT_EQ(VolumeToGain(0), 1.0);
  EXPECT_NEAR(VolumeToGain(-2000), 0.1, 1e-12);
  EXPECT_NEAR(VolumeToGain(-600), 0.501187, 1e-6);
}

// The mixer on a manual device: resampling, spreading, gain, saturation and the cursor.
class SoundMixer : public ::testing::Test {
 protected:
  // The device kind is chosen before the device is created. Sound then moves when Mix asks for
  // frames, so the tests decide how far it runs.
  void SetUp() override {
    headless::SetSoundDevice(headless::SoundDeviceKind::kManual);
    ASSERT_EQ(DirectSoundCreate(nullptr, &ds_, nullptr), DS_OK);
  }
  // Buffers go before the device that made them, and the null device comes back for later tests.
  void TearDown() override {
    for (auto* b : bufs_) b->Release();
    ds_->Release();
    headless::SetSoundDevice(headless::SoundDeviceKind::kNull);
  }
  // A playing buffer filled with one sample value per channel.
  IDirectSoundBuffer* Constant(DWORD rate, WORD channels, int16_t left, int16_t right, LONG volume = 0) {
    WAVEFORMATEX f = Format(rate, channels);
    DSBUFFERDESC d{36, 0, f.nAvgBytesPerSec, 0, &f};
    IDirectSoundBuffer* b = nullptr;
    EXPECT_EQ(ds_->CreateSoundBuffer(&d, &b, nullptr), DS_OK);
    void* p;
    DWORD n;
    b->Lock(0, 0, &p, &n, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    auto* s = static_cast<int16_t*>(p);
    // Stereo samples alternate left and right, so even indices are left; a mono buffer takes the
    // left value throughout.
    for (DWORD i = 0; i < n / 2; ++i) s[i] = channels == 1 || i % 2 == 0 ? left : right;
    b->Unlock(p, n, nullptr, 0);
    b->SetVolume(volume);
    b->Play(0, 0, DSBPLAY_LOOPING);
    bufs_.push_back(b);
    return b;
  }
  // The output is interleaved stereo: frame i is at out[2 * i] and out[2 * i + 1].
  std::vector<int16_t> Mix(int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 0);
    MixSoundFrames(ds_, out.data(), frames);
    return out;
  }
  IDirectSound* ds_ = nullptr;
  std::vector<IDirectSoundBuffer*> bufs_;
};

TEST_F(SoundMixer, SumsEveryPlayingBuffer) {
  struct Case {
    const char* what;
    DWORD rate;
    WORD channels;
    int16_t l, r;
    LONG volume;
    int16_t wantL, wantR;
  } cases[] = {
      {"stereo at the mixer's rate", 44100, 2, 1000, -2000, 0, 1000, -2000},
      {"22,050 Hz resampled", 22050, 2, 3000, 4000, 0, 3000, 4000},
      {"mono on both sides", 44100, 1, 5000, 0, 0, 5000, 5000},
      {"-20 dB is a tenth", 22050, 1, 10000, 0, -2000, 1000, 1000},
      {"silent at the minimum", 44100, 2, 10000, 10000, DSBVOLUME_MIN, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    IDirectSoundBuffer* b = Constant(c.rate, c.channels, c.l, c.r, c.volume);
    std::vector<int16_t> out = Mix(256);
    // Elements 100 and 101 are the two sides of frame 50. The input is constant, so resampling
    // must keep its value; the tolerance of 1 allows for rounding.
    EXPECT_NEAR(out[100], c.wantL, 1);
    EXPECT_NEAR(out[101], c.wantR, 1);
    // The buffer lives until TearDown, so without this stop it would be summed into the next case.
    b->Stop();
  }
}

TEST_F(SoundMixer, SaturatesInsteadOfWrapping) {
  Constant(44100, 2, 30000, -30000);
  Constant(22050, 2, 30000, -30000);
  std::vector<int16_t> out = Mix(64);
  // 30000 + 30000 is 60000, which would wrap to -5536 in 16 bits; it must stop at the limit
  // instead.
  EXPECT_EQ(out[10], 32767);
  EXPECT_EQ(out[11], -32768);
}

TEST_F(SoundMixer, CursorMovesAtTheBufferRate) {
  IDirectSoundBuffer* b = Constant(22050, 2, 1, 1);
  HANDLE half = CreateEvent(false, false);
  IDirectSoundNotify* n = nullptr;
  // Constant has already started the buffer, and positions can be set only while it is stopped.
  // Nothing has been mixed yet, so the cursor is still at 0.
  b->Stop();
  b->QueryNotify(&n);
  DSBPOSITIONNOTIFY pos{22050 / 2 * 4, half};
  ASSERT_EQ(n->SetNotificationPositions(1, &pos), DS_OK);
  b->Play(0, 0, DSBPLAY_LOOPING);
  for (int i = 0; i < 5; ++i) Mix(4000);  // 20,000 frames at 44.1 kHz: 10,000 of the buffer
  EXPECT_EQ(WaitForSingleObject(half, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  Mix(2100);  // past frame 11,025
  EXPECT_EQ(WaitForSingleObject(half, 0), WAIT_OBJECT_0);
  DWORD play = 0;
  b->GetCurrentPosition(&play, nullptr);
  // 20,000 + 2,100 output frames at twice the buffer's rate are 11,050 frames of the buffer, 25
  // past the notification.
  EXPECT_EQ(play, 11050u * 4);
  n->Release();
  CloseHandle(half);
}

}  // namespace
