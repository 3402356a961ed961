#pragma once
// A game save held apart from the running game: the slot file's words read into plain records
// (every count, length and string bounded by the file and by the tables that will take them),
// and written back from them. A load parses into this record first and touches the game only
// once the whole file was read; a save captures the game into it and writes its bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct StagedVar {
  std::string name;
  int32_t type = 0;   // the type character, sign-extended
  uint32_t bits = 0;  // '%' value, '!' float bits
  std::string text;   // '$'
  std::vector<StagedVar> items;  // '*'
  bool operator==(const StagedVar&) const = default;
};

// A call-stack frame: "top"; "wh" (n); "jsb" (s1, n); "gsb" (s1 file, s2 label, n, s3 sub-label).
struct StagedFrame {
  std::string name;
  std::string s1, s2, s3;
  int32_t n = 0;
  bool operator==(const StagedFrame&) const = default;
};

struct StagedChoice {
  int16_t x = 0, y = 0, w = 0, h = 0;
  std::string text;
  bool operator==(const StagedChoice&) const = default;
};

// A window picture (FRM, FP, PP): present when the window stores one.
struct StagedIcon {
  bool present = false;
  std::string name;
  int16_t x = 0, y = 0;
  int8_t cellsM1 = 0;
  int32_t placement = 0;  // FP only
  bool operator==(const StagedIcon&) const = default;
};

struct StagedWindowButton {
  std::string picture, action, picture2;  // picture empty: an empty slot
  int16_t x = 0, y = 0, x2 = 0, y2 = 0;
  bool operator==(const StagedWindowButton&) const = default;
};

struct StagedWindow {
  int16_t x = 0, y = 0, w = 0, h = 0;
  uint8_t state = 0;
  int16_t areaLeft = 0, areaTop = 0, areaW = 0, areaH = 0;
  uint8_t toneR = 0, toneG = 0, toneB = 0, toneX = 0;
  uint8_t opacity = 0;
  int16_t originX = 0, originY = 0;
  uint8_t lineGap = 0, charGap = 0, lines = 0, columns = 0;
  StagedIcon frame, pagePrompt, linePrompt;
  bool hasButtons = false;
  std::vector<StagedWindowButton> buttons;
  bool operator==(const StagedWindow&) const = default;
};

struct StagedSprite {
  std::string name;
  int16_t x = 0, y = 0;
  int8_t cellsM1 = 0, curCell = 0;
  int8_t cls = 0, blend = 0, align = 0;
  uint16_t curSeq = 0;
  bool operator==(const StagedSprite&) const = default;
};

struct StagedBuf {
  int32_t rasterState = 0, rasterKind = 0;
  uint32_t fillColor = 0;
  int32_t readAlreadyMark = 0, buttonCancel = 0;
  int32_t weatherState = 0, weatherKind = 0;
  int32_t overlayState = 0;
  std::string overlayName;
  int32_t overlayA = 0, overlayB = 0;
  bool operator==(const StagedBuf&) const = default;
};

struct StagedButton {
  std::string name, caption;
  int16_t x = 0, y = 0, captionX = 0, captionY = 0;
  bool operator==(const StagedButton&) const = default;
};

struct StagedGauge {
  uint8_t r = 0, g = 0, b = 0, x4 = 0;
  int16_t x = 0, y = 0, w = 0, h = 0;
  int8_t tint = 0, shown = 0;
  int16_t dir = 0, max = 0, value = 0;
  bool operator==(const StagedGauge&) const = default;
};

struct StagedSound {
  uint32_t mode = 0, hold = 0;  // hold: music only
  std::string name;
  bool operator==(const StagedSound&) const = default;
};

struct GameSaveStage {
  // The thumbnail written with the save, as bytes 4 to 15 of the file hold it: the letters "TMB",
  // then the 64-bit fingerprint of the thumbnail file (ThumbnailPrint). Files written before the
  // fingerprint hold zero there, which claims nothing.
  bool thumbnailKnown = false;
  uint64_t thumbnailPrint = 0;
  std::string memo, comment, voice, scriptFile, label, subLabel;
  int32_t line = 0;
  int32_t textOffset = 0;
  std::string logLine, markText;
  StagedSound bgm, se, env;
  int32_t colorFilter = 0, curWindow = 0, scriptMode = 0;
  uint32_t pendState = 0;
  int32_t sceneReady = 0, textContinues = 0;
  std::vector<StagedFrame> frames;
  std::vector<StagedVar> vars, constants;
  std::vector<StagedChoice> choices;
  std::vector<StagedWindow> windows;
  std::vector<StagedSprite> sprites;
  StagedBuf buf;
  std::vector<StagedButton> buttons;
  std::vector<StagedGauge> gauges;
  bool operator==(const GameSaveStage&) const = default;
};

// What the running game's tables can take; a file that holds more is refused.
struct GameSaveLimits {
  size_t windows = 0, sprites = 0, buttons = 0, gauges = 0, choices = 0;
  size_t logLine = 0, markText = 0;  // longest strings, their NUL excluded
  size_t textBuffer = 0;             // the text offset lies below it
};

enum class GameSaveError {
  kNone,
  kNoMarker,   // the first word is not 1
  kDamaged,    // cut short, an unterminated string, a bad tag or offset
  kTooLarge,   // more entries than a table holds
};

// The fingerprint of a thumbnail file's bytes (FNV-1a, 64 bits).
uint64_t ThumbnailPrint(const uint8_t* bytes, size_t size);
// What bytes 4 to 15 of a slot file's first 16 claim of its thumbnail.
struct ThumbnailClaim {
  bool known = false;
  uint64_t print = 0;
};
ThumbnailClaim ReadThumbnailClaim(const uint8_t* head, size_t size);

// Reads a whole slot file. On failure *stage is unspecified and *where names the section.
GameSaveError ParseGameSave(const uint8_t* data, size_t size, const GameSaveLimits& limits,
                            GameSaveStage* stage, std::string* where);

// The file's bytes. Names of 32 bytes or more are cut to 31 in their fixed fields.
std::vector<uint8_t> GameSaveBytes(const GameSaveStage& stage);
