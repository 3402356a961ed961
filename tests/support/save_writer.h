#pragma once
// Writes the files under save\ for tests and fuzz seeds, from the file layouts alone (not from
// the program's writers): system.dat, global.dat and readal.dat as byte images.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace zor_test {

// Little-endian words and padded strings (bytes, NUL, zeros to (length + 4) / 4 words).
void AppendWord(std::vector<uint8_t>* out, uint32_t v);
void AppendPadded(std::vector<uint8_t>* out, const std::string& s);

// system.dat: every word in file order, starting from what a first start writes.
struct SystemDatValues {
  enum Head { kScreenMode, kBgmOn, kVoiceOn, kSeOn, kSkipEffects, kBgmAtten, kVoiceAtten, kSeAtten, kTextSpeed,
              kGlyphSource, kSkipReadOnly, kHeadCount };
  enum Tail { kFontHeight, kSoundFades, kVoiceDucking, kVoiceStopOnAdvance, kVoiceFilter, kAutoMode, kAutoMsPerChar,
              kAutoBaseSec, kAutoMinSec, kAutoAtOnce, kWindowOpacity, kAutoCursor, kNudePatch, kTailCount };
  SystemDatValues();
  std::string face;  // CP932
  int32_t head[kHeadCount];
  int32_t tail[kTailCount];
  int32_t voiceAtten[128];
  int32_t voiceOn[128];
};
// The 1292-byte file.
std::vector<uint8_t> SystemDatBytes(const SystemDatValues& v);
// Offsets in that file: the words after the face move with its length.
size_t SystemDatTailOffset(const std::string& face, int field);

// global.dat records: the name (every byte and the NUL shifted, zeros to (n + 5) / 4 words), the
// type word, the value bytes as given; then the end word "RF" unless left out.
struct GlobalDatRecord {
  std::string name;
  char type;
  std::vector<uint8_t> value;
};
GlobalDatRecord GlobalInt(const std::string& name, int32_t v);
GlobalDatRecord GlobalFloat(const std::string& name, float v);
GlobalDatRecord GlobalString(const std::string& name, const std::string& text);
std::vector<uint8_t> GlobalDatBytes(const std::vector<GlobalDatRecord>& records, uint8_t shift, bool endWord = true);

// readal.dat: the padded key, the type word '%', the value; then the zero word.
std::vector<uint8_t> ReadalDatBytes(const std::vector<std::pair<std::string, int32_t>>& marks);

// Game saves (file%02d.dat): a fixed field of n bytes (the text, then zeros) and a tag word (two
// or three letters, then zeros).
void AppendFixed(std::vector<uint8_t>* out, const std::string& s, size_t n);
void AppendTag(std::vector<uint8_t>* out, const char* tag);
// The header of a game save up to the sound records and the six words after them, all as given.
struct GameSaveHeader {
  std::string memo, comment, voice, file, label, subLabel;
  int32_t line = 0, textOffset = 0;
  std::string logLine, markText;
  uint32_t bgmMode = 0, bgmHold = 0;
  std::string bgm;
  uint32_t seMode = 0;
  std::string se;
  uint32_t envMode = 0;
  std::string env;
  int32_t words[6] = {};  // colour filter, current window, script mode, pending, ready, continues
};
std::vector<uint8_t> GameSaveHeaderBytes(const GameSaveHeader& h);
// A whole game save of that header and empty sections: no frames, variables, choices, windows,
// sprites, buttons or gauges, the "BUF" words zero.
std::vector<uint8_t> GameSaveFileBytes(const GameSaveHeader& h);

}  // namespace zor_test
