/*
 * Ties a voice file name to a speaker number and drives the mouths of the shown sprites while that
 * voice plays. The name's prefix is looked up in two tables, and the resulting number indexes the
 * per-speaker attenuations. For lip sync, SetCogData takes and parses the spans, StartLipSync
 * stamps the clock, and MouthAt then measures its time from that stamp, so a new voice needs both
 * calls before MouthAt means anything.
 */
#include "sound/VoiceSpeakers.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/picture_format.h"
#include "scene/scene_tables.h"
#include "sound/sound_state.h"

const VoiceSpeakerEntry g_aSpeakerTableB[kSpeakerRowsB] = {
    {"aa", 36, 37}, {"vaa", 36, 37}, {"da", 40, 41}, {"db", 40, 41},
    {"dc", 40, 41}, {"dd", 40, 41}, {"ma", 40, 41},
};
const VoiceSpeakerEntry g_aSpeakerTableA[kSpeakerRowsA] = {
    {"ga", 38, 39}, {"ga", 38, 39}, {"ha", 40, 41}, {"hb", 40, 41}, {"hc", 40, 41},
    {"hd", 40, 41}, {"he", 40, 41}, {"hf", 40, 41}, {"hg", 40, 41},
};

namespace {

// The first matching row wins, so the order of rows matters where prefixes repeat. Only the
// prefix's own length is compared: "GA012" matches "ga". A null name skips the loop and counts as
// not found.
int FindIn(const VoiceSpeakerEntry* table, int rows, const char* name, uint32_t* row) {
  for (int i = 0; name && i < rows; ++i) {
    if (strncasecmp(name, table[i].prefix, std::strlen(table[i].prefix)) == 0) {
      if (row) *row = static_cast<uint32_t>(i);
      return 1;
    }
  }
  if (row) *row = 0xFFFF;
  return 0;
}

uint32_t ReadU32Le(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The kind-2 sprites' mouth groups (step-table type 2) get the active flag.
void SetMouths(int active, bool onlyLipSyncSprites) {
  const int n = SceneTableCount(reinterpret_cast<const void* const*>(g_ppSprites));
  for (int i = 0; i < n; ++i) {
    GrpImage* s = g_ppSprites[i];
    if (!s || s->m_szName[0] == '\0' || s->m_nKind != 2 || !s->m_ppGroups || !s->m_pStepTable) continue;
    // The lip-sync speaker is the sprite named "T1" not followed by a digit.
    if (onlyLipSyncSprites &&
        (strncasecmp(s->m_szName, "T1", 2) != 0 || (s->m_szName[2] >= '0' && s->m_szName[2] <= '9')))
      continue;
    // The list can end early with kGrpListEnd, a marker that must not be dereferenced, hence the
    // test before each access.
    for (int g = 0; g < s->m_nSequences && s->m_ppGroups[g] != kGrpListEnd; ++g) {
      StepEntry e;
      if (FindStepEntry(s->m_pStepTable, s->m_nStepTableSize, g, &e) && e.type == 2) s->m_ppGroups[g]->bRepeat = active;
    }
  }
}

}  // namespace

int FindVoiceSpeakerA(const char* name, uint32_t* row) { return FindIn(g_aSpeakerTableA, kSpeakerRowsA, name, row); }
int FindVoiceSpeakerB(const char* name, uint32_t* row) { return FindIn(g_aSpeakerTableB, kSpeakerRowsB, name, row); }

int SpeakerOfVoice(const char* name) {
  uint32_t row = 0;
  // Row 2 of table A ("ha") gives speaker 9.
  if (FindVoiceSpeakerA(name, &row)) return 7 + static_cast<int>(row);
  if (FindVoiceSpeakerB(name, &row)) return static_cast<int>(row);
  return kSpeakerOther;
}

int ParseCogSpans(const uint8_t* data, size_t size, LipSpan out[kMaxLipSpans]) {
  if (!data || size < kCogHeaderBytes) return 0;
  int k = 0;
  // A tail shorter than one 8-byte pair is dropped: 40 bytes of data hold two spans, at 20 and 28.
  for (size_t at = kCogHeaderBytes; k < kMaxLipSpans && at + 8 <= size; at += 8) {
    const uint32_t start = ReadU32Le(data + at), end = ReadU32Le(data + at + 4);
    if (start == 0xFFFFFFFF && end == 0xFFFFFFFF) break;
    out[k++] = {start, end};
  }
  return k;
}

VoiceSpeakers::~VoiceSpeakers() { std::free(m_pCogData); }

void VoiceSpeakers::SetCogData(uint8_t* data, size_t size) {
  // The old block goes first, so the caller must not pass the block already held here.
  std::free(m_pCogData);
  m_pCogData = data;
  m_nSpans = ParseCogSpans(data, size, m_aSpans);
}

int VoiceSpeakers::StartLipSync(const char* cogName) {
  if (cogName && strncasecmp(cogName, "mwd", 3) == 0) SetMouths(1, true);
  m_dwLipStart = ZorClock();
  return 1;
}

int VoiceSpeakers::MouthAt(uint32_t now) const {
  if (!m_pCogData) return 0;
  // Unsigned subtraction keeps the elapsed time right when the clock wraps past zero.
  const uint32_t t = now - m_dwLipStart;
  for (int i = 0; i < m_nSpans; ++i) {
    // Both bounds are exclusive: with a span of 100 to 200, 150 rests but 100 still speaks.
    if (t > m_aSpans[i].start && t < m_aSpans[i].end) return 2;
  }
  // Past the last span the voice has said its last word.
  if (m_nSpans > 0 && t > m_aSpans[m_nSpans - 1].end) return 2;
  return 1;
}

void VoiceSpeakers::SetAtten(int value, uint32_t sliderId) {
  // Speakers share sliders, so there is no early exit: slider 40 sets speakers 2 to 6 here and 9
  // to 15 below.
  for (int i = 0; i < kSpeakerRowsB; ++i)
    if (g_aSpeakerTableB[i].sliderId == sliderId) g_anVoiceAtten[i] = value;
  for (int i = 0; i < kSpeakerRowsA; ++i)
    if (g_aSpeakerTableA[i].sliderId == sliderId) g_anVoiceAtten[m_nFirstA + i] = value;
}

void ResetMouthAnims() { SetMouths(0, false); }
