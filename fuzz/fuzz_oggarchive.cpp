// The Ogg source reading a member of a sound archive through the archive callbacks (read, seek
// and tell bounded by the member), as music and effects are played from BGM.QVA and SE.QVA:
// opening, decoding one half after the other (looping or not), seeking back and closing must stay
// within the member and the buffers and end in results, never in a crash or a hang.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "fuzz/manual_sound_channels.h"
#include "fuzz/scratch_folder.h"
#include "gfx/CArc.h"
#include "sound/sound_state.h"
#include "tests/support/arc_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  SoundManager* sm = ManualSoundChannels();
  // The first byte: the channel (bit 0: ambient), looping (bit 1), the music loop's start (bit 2)
  // and end (bit 3), and a member before the sound's (bit 4), so that its data does not start
  // the archive's data.
  const uint8_t flags = data[0];
  std::vector<zor_test::ArcMember> members;
  if (flags & 0x10) members.push_back({"first.ogg", std::vector<uint8_t>(37, 0x4F)});
  members.push_back({"sound.ogg", std::vector<uint8_t>(data + 1, data + size)});
  const std::string path = FuzzScratchFolder() + "/SE.QVA";
  if (!zor_test::WriteArchiveFile(path, members)) return 0;
  CArc arc;
  if (!arc.Open(path.c_str(), 0)) return 0;
  const int ch = flags & 1;
  g_BgmState.mode = (flags & 2) ? 2 : 1;
  g_EnvState.mode = g_BgmState.mode;
  SoundChannel& c = sm->channels[ch];
  c.m_nLoopStart = (flags & 4) ? 0 : kNoLoop;
  c.m_nLoopEnd = (flags & 8) ? 3000 : kNoLoop;
  c.m_pArc = &arc;
  if (PlayChannelFile("sound.ogg", sm, ch)) {
    for (int i = 0; i < 12; ++i) FillChannelHalf(sm, ch, i & 1);
    c.m_pBuffer->Stop();  // no thread here to acknowledge a stop
    StopChannel(sm, ch);
  }
  c.m_pArc = nullptr;
  c.m_bFinished.store(0);
  plat::MSG m;
  while (plat::PeekMessage(&m, nullptr, 0, 0, plat::PM_REMOVE)) {
  }
  plat::headless::ClearBoxes();
  arc.Close();
  std::remove(path.c_str());
  return 0;
}
