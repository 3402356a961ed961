#pragma once
// The voice-to-speaker table of the application object: the lip-sync data of the current voice
// and when lip sync started, and the shape of the two speaker tables.
#include <cstdint>

class VoiceSpeakers {
 public:
  VoiceSpeakers() = default;
  ~VoiceSpeakers();
  VoiceSpeakers(const VoiceSpeakers&) = delete;
  VoiceSpeakers& operator=(const VoiceSpeakers&) = delete;

  uint8_t* m_pCogData = nullptr;  // malloc block, or null
  uint32_t m_dwLipStart = 0;
  int32_t m_nFirstA = 7;          // speaker number of table A's first row
  int32_t m_nRowsA = 9;
  int32_t m_nSpeakers = 16;
};
