// The game-save reader over arbitrary bytes: it ends within the data, and a file it accepts
// writes back to bytes that read back to the same record.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "save/game_save_stage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  GameSaveLimits limits;
  limits.windows = 4, limits.sprites = 16, limits.buttons = 16, limits.gauges = 8, limits.choices = 15;
  limits.logLine = 0x1FFFF, limits.markText = 0xFFFF, limits.textBuffer = 0x10000;
  GameSaveStage stage;
  if (ParseGameSave(data, size, limits, &stage, nullptr) != GameSaveError::kNone) return 0;
  const std::vector<uint8_t> bytes = GameSaveBytes(stage);
  GameSaveStage again;
  if (ParseGameSave(bytes.data(), bytes.size(), limits, &again, nullptr) != GameSaveError::kNone) std::abort();
  if (GameSaveBytes(again) != bytes) std::abort();
  return 0;
}
