#pragma once
// The byte form of the frame fuzz target's inputs: a list of operations on a fixed scene (effect
// commands with their arguments, waits, clicks, cancels, key commands, prompts), each an opcode
// byte followed by its argument bytes. The target reads what it needs and stops at the end.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace zor_test {

enum FrameOp : uint8_t {
  kOpEf = 0,        // 8 arguments: int16 each, argument 4 a picture name when it is negative
  kOpEfex = 1,      // 7 arguments
  kOpUd = 2,        // 3 arguments, argument 1 a mask name when the type is 2
  kOpFade = 3,      // which (0..3), then the duration
  kOpWait = 4,      // the duration
  kOpClick = 5,
  kOpCancel = 6,
  kOpKey = 7,       // the key command's index (Up, Down, Ctrl, PgUp, PgDn, Home, End, cancel)
  kOpPrompt = 8,    // which waiting state (line or page prompt, choice list, pause, text)
  kOpCount = 9,
};

// One operation: the opcode and its arguments, each written as a little-endian int16.
inline void AddFrameOp(std::vector<uint8_t>* out, FrameOp op, std::initializer_list<int16_t> args) {
  out->push_back(op);
  for (int16_t a : args) {
    out->push_back(static_cast<uint8_t>(a & 0xFF));
    out->push_back(static_cast<uint8_t>((a >> 8) & 0xFF));
  }
}

}  // namespace zor_test
