#pragma once
// The voice-to-speaker table of the application object: which speaker a voice file belongs to
// (by the prefix of its name, from two tables), the lip-sync data of the current voice and when
// lip sync started.
//
// Speaker numbers: table B's rows are speakers 0..6, table A's rows 7..15 (a file never maps to 8,
// whose prefix repeats row 7's; the numbering stays because settings are stored per number), any
// other voice 127. They index g_anVoiceAtten and g_abVoiceOn.
#include <cstddef>
#include <cstdint>

struct VoiceSpeakerEntry {
  const char* prefix;  // of the voice file name, compared case-insensitively
  uint32_t sliderId;   // the speaker's volume slider on the settings screen
  uint32_t checkId;    // the speaker's voice check
};
constexpr int kSpeakerRowsA = 9;
constexpr int kSpeakerRowsB = 7;
constexpr int kSpeakerOther = 127;
extern const VoiceSpeakerEntry g_aSpeakerTableA[kSpeakerRowsA];
extern const VoiceSpeakerEntry g_aSpeakerTableB[kSpeakerRowsB];

// 1 and the first row whose prefix the name starts with; else 0 and 0xFFFF.
int FindVoiceSpeakerA(const char* name, uint32_t* row);
int FindVoiceSpeakerB(const char* name, uint32_t* row);
// The speaker number of a voice file name (table A first, then B; 127 for none).
int SpeakerOfVoice(const char* name);

// One span of a lip-sync file: milliseconds from the start of lip sync.
struct LipSpan {
  uint32_t start, end;
};
constexpr int kMaxLipSpans = 16;
constexpr size_t kCogHeaderBytes = 20;
// The spans of a .cog file of `size` bytes: up to 16 (start, end) pairs after the 20-byte header,
// ended by a pair of -1 (absent after sixteen) or by the end of the data, whichever comes first.
int ParseCogSpans(const uint8_t* data, size_t size, LipSpan out[kMaxLipSpans]);

class VoiceSpeakers {
 public:
  VoiceSpeakers() = default;
  ~VoiceSpeakers();
  VoiceSpeakers(const VoiceSpeakers&) = delete;
  VoiceSpeakers& operator=(const VoiceSpeakers&) = delete;

  // Takes a malloc block of lip-sync data (null clears it) and parses its spans once.
  void SetCogData(uint8_t* data, size_t size);
  // The mouths of the shown kind-2 speakers named "T1..." follow the voice (only for voices named
  // "mwd..."), and lip sync starts now. 1.
  int StartLipSync(const char* cogName);
  // The mouth at the clock `now`: 0 no lip-sync data, 1 speaking, 2 resting (inside a span, or
  // past the end of the last one).
  int MouthAt(uint32_t now) const;
  // The per-speaker attenuation of every speaker on the slider, into g_anVoiceAtten.
  void SetAtten(int value, uint32_t sliderId);

  uint8_t* m_pCogData = nullptr;  // malloc block, or null
  uint32_t m_dwLipStart = 0;
  int32_t m_nFirstA = 7;          // speaker number of table A's first row
  int32_t m_nRowsA = 9;
  int32_t m_nSpeakers = 16;
  LipSpan m_aSpans[kMaxLipSpans] = {};
  int m_nSpans = 0;
};
