#pragma once
// The request layer: a sound asked for by a kind word and a name becomes a channel and a file
// (PlaySoundByKind, in sound/sound_state.h), with the music loop table and the lip-sync data.
#include <cstddef>
#include <cstdint>

class CArc;

struct BgmLoopEntry {
  const char* name;
  uint32_t loopStart, loopEnd;  // frames; an end of 0 means the end of the file
};
constexpr int kBgmLoops = 14;
extern const BgmLoopEntry g_aBgmLoops[kBgmLoops];

// 1 when a row of the loop table is a prefix of the name, with its loop frames (an end of 0, or
// one not above the start, becomes -1, the end of the file); else 0 with both -1.
int FindBgmLoop(const char* name, uint32_t* loopStart, uint32_t* loopEnd);

// Frees *out, then reads the whole member of arc (or, without an archive, the whole file at path)
// into a malloc block. 1 with the block and its size; 0 (null) when it is absent or unreadable.
int LoadWholeFile(CArc* arc, const char* member, const char* path, uint8_t** out, size_t* size);

// The message input's rule when the text advances or a choice is taken: with the setting on, a
// loaded voice is marked finished (the mouths rest) and the voice channel stops.
void StopVoiceOnAdvance();
// A loaded voice marked finished, and the voice channel stopped.
void StopVoice();
bool VoiceLoaded();

// The longest names a request takes before it cuts them (with a message): without an extension
// (which the request adds), and with one.
constexpr size_t kSoundBaseNameMax = 27;
constexpr size_t kSoundFileNameMax = 31;
