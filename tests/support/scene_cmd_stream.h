#pragma once
// A compact form of scene-command runs for the fuzz target and its seeds: per command one byte
// choosing it from kSceneCmdWords, one byte of argument count (at most 10 are read), then per
// argument a tag byte (low two bits: 0 integer, 1 string from kSceneCmdStrings, 2 float,
// 3 named constant from kSceneCmdConstants) and four little-endian value bytes.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace zor_test {

extern const char* const kSceneCmdWords[];
extern const int kSceneCmdWordCount;
extern const char* const kSceneCmdStrings[];
extern const int kSceneCmdStringCount;
extern const char* const kSceneCmdConstants[];
extern const int kSceneCmdConstantCount;

struct SceneCmdArg {
  enum Kind : uint8_t { kInt, kStr, kFloat, kConst } kind = kInt;
  int32_t value = 0;
};
struct SceneCmdCall {
  uint8_t word = 0;  // index into kSceneCmdWords
  std::vector<SceneCmdArg> args;
};

std::vector<uint8_t> EncodeSceneCmds(const std::vector<SceneCmdCall>& calls);
// Reads one call at *pos; false at the end of the data.
bool DecodeSceneCmd(const uint8_t* data, size_t size, size_t* pos, SceneCmdCall* out);

}  // namespace zor_test
