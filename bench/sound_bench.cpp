// The sound engine's hot paths: one mixer period with every channel playing, and the time a
// request takes to start its file (open, first second decoded, play).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "bench/backend_scope.h"
#include "app/system_init.h"
#include "platform/backend.h"
#include "platform/dsound.h"
#include "platform/headless/driver.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"
#include "tests/support/sound_writer.h"
#include "tests/support/temp_dir.h"

namespace {

// The nineteen channels' buffers on a device whose cursors move only by the mixer; no threads.
SoundManager* Channels() {
  // Built on the first call and then shared by both benchmarks, so each must leave the channels
  // stopped. Callers set up their BackendScope first, because the device is created on whichever
  // back end is current at that moment.
  static SoundManager* sm = [] {
    plat::headless::SetSoundDevice(plat::headless::SoundDeviceKind::kManual);
    auto* m = new SoundManager;
    plat::DirectSoundCreate(nullptr, &m->m_pDS, nullptr);
    for (int ch = 0; ch < kSoundChannels; ++ch) {
      SoundChannel& c = m->channels[ch];
      plat::DWORD rate = ch == SND_BGM || ch == SND_VOICE ? 44100 : 22050;
      plat::WORD n = ch == SND_VOICE ? 1 : 2;
      // Samples are 16-bit, so a frame takes n * 2 bytes. Stereo music at 44100 Hz gives 176400
      // bytes per second, mono voice 88200.
      c.m_pFormat = new plat::WAVEFORMATEX{plat::WAVE_FORMAT_PCM, n, rate, rate * n * 2u,
                                           static_cast<plat::WORD>(n * 2), 16, 0};
      // The buffer size is two seconds of the channel's format: 352800 bytes for music, 176400 for
      // voice and for the 22050 Hz stereo channels.
      c.m_Desc = {36, 0, rate * n * 4u, 0, c.m_pFormat};
      m->m_pDS->CreateSoundBuffer(&c.m_Desc, &c.m_pBuffer, nullptr);
    }
    g_bSoundReady = 1;
    return m;
  }();
  return sm;
}

void BM_MixPeriodNineteenChannels(benchmark::State& state) {
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  SoundManager* sm = Channels();
  std::vector<int16_t> noise = zor_test::Noise(88200, 2);
  for (auto& c : sm->channels) {
    void* p;
    plat::DWORD n;
    // With the entire-buffer flag the size argument of 0 is ignored, and the buffer comes back as
    // one piece, so no second pointer is needed.
    c.m_pBuffer->Lock(0, 0, &p, &n, nullptr, nullptr, plat::DSBLOCK_ENTIREBUFFER);
    std::memcpy(p, noise.data(), std::min<size_t>(n, noise.size() * 2));
    c.m_pBuffer->Unlock(p, n, nullptr, 0);
    // Volume is in hundredths of a decibel: -12.5 dB, about 0.24 of full amplitude, so the samples
    // are not at full volume.
    c.m_pBuffer->SetVolume(-1250);
    // Looping keeps all channels sounding for however many iterations run; otherwise the
    // two-second buffers would run out and later periods would have less to mix.
    c.m_pBuffer->Play(0, 0, plat::DSBPLAY_LOOPING);
  }
  std::vector<int16_t> out(1024 * 2);
  for (auto _ : state) {
    // The clearing is inside the timed loop, so its cost is part of the period.
    std::fill(out.begin(), out.end(), 0);
    plat::MixSoundFrames(sm->m_pDS, out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  for (auto& c : sm->channels) c.m_pBuffer->Stop();
  // One item is one output frame, not one period.
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(BM_MixPeriodNineteenChannels);

// Arg: 0 music (Ogg, 44.1 kHz), 1 ambient (WAV), 2 voice (Ogg, mono), 3 effect (WAV).
void BM_StartLatency(benchmark::State& state) {
  zor_bench::BackendScope headless(plat::BackendKind::kHeadless);
  SoundManager* sm = Channels();
  const int ch = static_cast<int>(state.range(0));
  static zor_test::TempDir dir;
  const plat::WAVEFORMATEX& f = *sm->channels[ch].m_pFormat;
  // Three seconds of tone, longer than the two-second buffer, in the channel's own rate and
  // channel count. For music that is 132300 frames.
  std::vector<int16_t> s = zor_test::Tone(static_cast<int>(f.nSamplesPerSec) * 3, static_cast<int>(f.nSamplesPerSec),
                                          f.nChannels, 440);
  bool ogg = ch == SND_BGM || ch == SND_VOICE;
  std::string path = dir / (std::to_string(ch) + (ogg ? ".ogg" : ".wav"));
  zor_test::WavSpec spec;
  spec.rate = f.nSamplesPerSec;
  spec.channels = f.nChannels;
  // Encoding and writing happen once before the loop, so the timing covers only starting the file.
  zor_test::WriteHostFile(path, ogg ? zor_test::WriteOgg(s, static_cast<int>(f.nSamplesPerSec), f.nChannels)
                                    : zor_test::WriteWav(spec, zor_test::SampleBytes(s)));
  for (auto _ : state) {
    if (!PlayChannelFile(path.c_str(), sm, ch)) state.SkipWithError("the file did not start");
    // Stopping is not part of the latency, but it must happen before the next start.
    state.PauseTiming();
    sm->channels[ch].m_pBuffer->Stop();  // no thread here to acknowledge a stop
    StopChannel(sm, ch);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_StartLatency)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

}  // namespace
