/*
 * Turns scene-command calls into a compact byte stream and back, with the tables that the stream's
 * indexes refer to. The encoder writes a whole list, while the decoder reads one call at a time
 * and moves the caller's position, so it is called repeatedly until it returns false. Table order
 * is part of the format: inserting an entry changes what existing streams mean.
 */
#include "tests/support/scene_cmd_stream.h"

#include <cstring>

namespace zor_test {

const char* const kSceneCmdWords[] = {
    "spr",    "wnd",      "wbl",   "btn",      "ch",       "bg",     "gg",    "chon",     "choff",
    "bgon",   "cgon",     "bgoff", "fill",     "anmnum",   "mono",   "wndon", "wndoff",   "cls",
    "btnset", "btnreset", "btnon", "btnoff",   "btnenable", "btndisable", "rbtn", "ggon", "ggoff",
    "raster", "fall",     "filter", "bmp",
};
// Counted here because the header declares the arrays without a size, so sizeof works only beside
// the definitions.
const int kSceneCmdWordCount = sizeof kSceneCmdWords / sizeof kSceneCmdWords[0];

const char* const kSceneCmdStrings[] = {
    "a", "anim", "face", "bg", "pal", "over", "", "../grp/a", "C:a", "\x95\x5C", "missing", "save",
    "0123456789012345678901234567890123456789012345678901234567890123456789012345678901234567890123456789",
};
const int kSceneCmdStringCount = sizeof kSceneCmdStrings / sizeof kSceneCmdStrings[0];

const char* const kSceneCmdConstants[] = {"ALL", "SIZE", "POS", "TRANS", "SYS", "ADD", "PNT", "FP",
                                          "PP",  "BTN",  "LEFT", "CENTER", "RIGHT", "NON", "MAX", "PER"};
const int kSceneCmdConstantCount = sizeof kSceneCmdConstants / sizeof kSceneCmdConstants[0];

std::vector<uint8_t> EncodeSceneCmds(const std::vector<SceneCmdCall>& calls) {
  std::vector<uint8_t> out;
  for (const SceneCmdCall& c : calls) {
    out.push_back(c.word);
    out.push_back(static_cast<uint8_t>(c.args.size()));
    for (const SceneCmdArg& a : c.args) {
      out.push_back(static_cast<uint8_t>(a.kind));
      uint32_t v = static_cast<uint32_t>(a.value);
      for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
  }
  return out;
}

bool DecodeSceneCmd(const uint8_t* data, size_t size, size_t* pos, SceneCmdCall* out) {
  if (*pos + 2 > size) return false;
  // The remainder makes every byte a valid index: with 31 words, byte 33 picks entry 2.
  out->word = static_cast<uint8_t>(data[*pos] % kSceneCmdWordCount);
  int count = data[*pos + 1];
  *pos += 2;
  out->args.clear();
  // A cut-off last argument ends the loop and is left unread at *pos; the call still counts as
  // read.
  for (int i = 0; i < count && *pos + 5 <= size; ++i) {
    SceneCmdArg a;
    a.kind = static_cast<SceneCmdArg::Kind>(data[*pos] & 3);
    uint32_t v = 0;
    for (int k = 0; k < 4; ++k) v |= static_cast<uint32_t>(data[*pos + 1 + k]) << (8 * k);
    a.value = static_cast<int32_t>(v);
    *pos += 5;
    // Arguments past the tenth are dropped but still stepped over, so the next call starts at its
    // own first byte.
    if (out->args.size() < 10) out->args.push_back(a);
  }
  return true;
}

}  // namespace zor_test
