/*
 * Builds save-file images as byte vectors by appending each field in file order. The word, padded
 * and fixed-width appenders do the low-level work; the builders chain them, and a whole game save
 * is the header's bytes followed by tagged sections. No state is shared between calls. The order
 * of the appends in a builder is the file layout, so moving one shifts the fields after it.
 */
#include "tests/support/save_writer.h"

#include <cstring>

namespace zor_test {

void AppendWord(std::vector<uint8_t>* out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Adds one to four zeros, never none, so a text that fills its last word still ends in a NUL: 3
// bytes take 4, 4 bytes take 8, and an empty string takes one zero word.
void AppendPadded(std::vector<uint8_t>* out, const std::string& s) {
  out->insert(out->end(), s.begin(), s.end());
  out->insert(out->end(), (s.size() + 4) / 4 * 4 - s.size(), 0);
}

SystemDatValues::SystemDatValues() : face("ＭＳ ゴシック") {
  const int32_t h[kHeadCount] = {0, 1, 1, 1, 0, 60, 0, 50, 3, 1, 1};
  const int32_t t[kTailCount] = {20, 1, 0, 0, 3, 0, 50, 1, 0, 0, 70, 0, 1};
  std::memcpy(head, h, sizeof head);
  std::memcpy(tail, t, sizeof tail);
  for (int i = 0; i < 128; ++i) {
    voiceAtten[i] = (i <= 1) ? 20 : ((i >= 2 && i <= 6) || (i >= 9 && i <= 15)) ? 24 : 22;
    voiceOn[i] = 1;
  }
}

std::vector<uint8_t> SystemDatBytes(const SystemDatValues& v) {
  std::vector<uint8_t> out;
  for (int32_t w : v.head) AppendWord(&out, static_cast<uint32_t>(w));
  AppendPadded(&out, v.face);
  for (int32_t w : v.tail) AppendWord(&out, static_cast<uint32_t>(w));
  for (int32_t w : v.voiceAtten) AppendWord(&out, static_cast<uint32_t>(w));
  for (int32_t w : v.voiceOn) AppendWord(&out, static_cast<uint32_t>(w));
  // The words take 1120 bytes, which leaves 172 for the padded face: up to 171 bytes of name fit
  // before the last voice words would be cut.
  out.resize(1292, 0);
  return out;
}

// 44 is the eleven head words. A 12-byte face pads to 16, so tail field 0 is at 60 and field 2 at
// 68.
size_t SystemDatTailOffset(const std::string& face, int field) {
  return 44 + (face.size() + 4) / 4 * 4 + 4 * static_cast<size_t>(field);
}

GlobalDatRecord GlobalInt(const std::string& name, int32_t v) {
  GlobalDatRecord r{name, '%', {}};
  AppendWord(&r.value, static_cast<uint32_t>(v));
  return r;
}

GlobalDatRecord GlobalFloat(const std::string& name, float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, 4);
  GlobalDatRecord r{name, '!', {}};
  AppendWord(&r.value, bits);
  return r;
}

GlobalDatRecord GlobalString(const std::string& name, const std::string& text) {
  GlobalDatRecord r{name, '$', {}};
  AppendPadded(&r.value, text);
  return r;
}

std::vector<uint8_t> GlobalDatBytes(const std::vector<GlobalDatRecord>& records, uint8_t shift, bool endWord) {
  std::vector<uint8_t> out;
  for (const GlobalDatRecord& r : records) {
    const size_t start = out.size();
    for (char c : r.name) out.push_back(static_cast<uint8_t>(static_cast<uint8_t>(c) + shift));
    // The name's NUL is stored as the shift value, but the zeros after it stay unshifted: a
    // 3-letter name takes 8 bytes, the last 4 of them zero.
    out.push_back(shift);
    out.resize(start + (r.name.size() + 5) / 4 * 4, 0);
    AppendWord(&out, static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(r.type))));
    out.insert(out.end(), r.value.begin(), r.value.end());
  }
  if (endWord) out.insert(out.end(), {'R', 'F', 0, 0});
  return out;
}

std::vector<uint8_t> ReadalDatBytes(const std::vector<std::pair<std::string, int32_t>>& marks) {
  std::vector<uint8_t> out;
  for (const auto& [key, value] : marks) {
    AppendPadded(&out, key);
    AppendWord(&out, '%');
    AppendWord(&out, static_cast<uint32_t>(value));
  }
  AppendWord(&out, 0);
  return out;
}

// s must be at most n bytes, since the difference is unsigned; at exactly n no NUL follows.
void AppendFixed(std::vector<uint8_t>* out, const std::string& s, size_t n) {
  out->insert(out->end(), s.begin(), s.end());
  out->insert(out->end(), n - s.size(), 0);
}

void AppendTag(std::vector<uint8_t>* out, const char* tag) { AppendFixed(out, tag, 4); }

std::vector<uint8_t> GameSaveHeaderBytes(const GameSaveHeader& h) {
  std::vector<uint8_t> out;
  // Four words, the memo and five 32-byte fields put the line number at 240 and the log line at
  // 248; later offsets depend on the text lengths.
  AppendWord(&out, 1);
  for (int i = 0; i < 3; ++i) AppendWord(&out, 0);
  AppendFixed(&out, h.memo, 64);
  for (const std::string* s : {&h.comment, &h.voice, &h.file, &h.label, &h.subLabel}) AppendFixed(&out, *s, 32);
  AppendWord(&out, static_cast<uint32_t>(h.line));
  AppendWord(&out, static_cast<uint32_t>(h.textOffset));
  AppendPadded(&out, h.logLine);
  AppendPadded(&out, h.markText);
  AppendWord(&out, h.bgmMode);
  AppendWord(&out, h.bgmHold);
  AppendFixed(&out, h.bgm, 32);
  AppendWord(&out, h.seMode);
  AppendFixed(&out, h.se, 32);
  AppendWord(&out, h.envMode);
  AppendFixed(&out, h.env, 32);
  for (int32_t w : h.words) AppendWord(&out, static_cast<uint32_t>(w));
  return out;
}

std::vector<uint8_t> GameSaveFileBytes(const GameSaveHeader& h) {
  std::vector<uint8_t> out = GameSaveHeaderBytes(h);
  for (const char* tag : {"STK", "VAR", "DEF", "SEL"}) AppendTag(&out, tag);
  AppendWord(&out, 0);  // no choices
  for (const char* tag : {"WND", "SPR", "BUF"}) AppendTag(&out, tag);
  for (int i = 0; i < 8; ++i) AppendWord(&out, 0);
  AppendFixed(&out, "", 32);
  AppendWord(&out, 0);
  AppendWord(&out, 0);
  for (const char* tag : {"BTN", "ANM", "GG"}) AppendTag(&out, tag);
  return out;
}

}  // namespace zor_test
