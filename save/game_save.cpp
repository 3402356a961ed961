// SaveGame, LoadGame and the slot scan: the files of a slot and the order of their steps. What a
// save holds is captured by game_save_capture.cpp and put back by game_save_apply.cpp.
#include "save/game_save.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/CZorBase.h"
#include "base/globals.h"
#include "base/program_clock.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "save/global_dat.h"
#include "save/read_already_dat.h"
#include "save/save_file.h"
#include "scene/scene_state.h"
#include "script/scr_load.h"
#include "script/scr_reader.h"
#include "script/script_context.h"

char g_szSaveComment[32] = {};

namespace {

constexpr const char kSaveFailed[] = "セーブに失敗しました。";
constexpr const char kLoadFailed[] = "ロードに失敗しました。";
constexpr const char kNotSaved[] = "データがセーブされていません。";
constexpr const char kDamaged[] = "セーブデータが壊れています。";
constexpr const char kNoScript[] = "ロードできませんでした。";

void Box(const char* text, const char* caption) { plat::MessageBox(g_hWnd, text, caption, plat::MB_OK); }

// The thumbnail goes first and the slot file second, each through the safe writer of every file
// under save\ (a new temporary file, synced, renamed over the old one, the folder synced). The
// slot file holds the fingerprint of its thumbnail: a save cut short between the two leaves the
// old slot file, which the new thumbnail does not match, and the list shows that save without a
// thumbnail, never with another save's. A save without pixels claims an empty thumbnail, so an
// older one left in its place is not shown either.
bool WriteSlot(int slot, GameSaveStage* stage, const uint8_t* pixels, int width, int height) {
  const size_t bytes =
      pixels && width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0;
  stage->thumbnailKnown = true;
  stage->thumbnailPrint = ThumbnailPrint(pixels, bytes);
  if (bytes && !WriteSaveFile(GameSaveFileName(slot, true).c_str(), pixels, bytes, kSaveFailed)) return false;
  return WriteSaveFile(GameSaveFileName(slot, false).c_str(), GameSaveBytes(*stage), kSaveFailed);
}

bool AskToLoad() {
  CZorBase* zor = SceneZor();
  const int answer = zor ? zor->RunMsgMode(0) : -1;
  if (answer != -1) return answer == 1;
  return plat::MessageBox(g_hWnd, "ロードします。よろしいですか？", "確認", plat::MB_OKCANCEL) == plat::IDOK;
}

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

}  // namespace

std::string GameSaveFileName(int slot, bool thumbnail) {
  if (slot < 0 || slot > kQuickSaveSlot) return {};
  const int file = slot == kQuickSaveSlot ? 101 : slot == 99 ? 0 : slot + 1;
  char name[32];
  std::snprintf(name, sizeof name, thumbnail ? "file%02dc.dat" : "file%02d.dat", file);
  return name;
}

int SaveGame(int slot, const uint8_t* pixels, int width, int height) {
  g_szSaveComment[31] = '\0';
  if (GameSaveFileName(slot, false).empty()) {
    Box(kSaveFailed, "確認");
    return 0;
  }
  GameSaveStage stage = CaptureGameSave();
  if (!WriteSlot(slot, &stage, pixels, width, height)) return 0;  // the writer said so
  SaveGlobalVars();
  SaveReadAlready();
  return 1;
}

SavedScriptCheck CheckSavedScript(const GameSaveStage& stage) {
  size_t len = 0;
  if (ScrReadSource(stage.scriptFile.c_str(), &len) != 1) return SavedScriptCheck::kNoScript;
  // Statements are numbered as the loader numbers them: macro bodies take no numbers and
  // "::END" is the last.
  static char statement[kStatementBufSize];
  const char* p = reinterpret_cast<const char*>(g_WorkBufB.data());
  int32_t count = 0;
  bool label = false;
  const std::string wanted = "::" + (stage.label.empty() ? std::string("START") : stage.label);
  while (ScrReadNextStatement(statement, &p)) {
    if (StartsWith(statement, "^macro")) {
      while (ScrReadNextStatement(statement, &p))
        if (StartsWith(statement, "^endm")) break;
      continue;
    }
    ++count;
    if (wanted == statement) label = true;
    if (std::strcmp(statement, "::END") == 0) break;
  }
  if (!label) return SavedScriptCheck::kNoLabel;
  // A save made before the first statement ran holds 0, which the loader takes as the start.
  if (stage.line < 0 || stage.line > count) return SavedScriptCheck::kNoStatement;
  return SavedScriptCheck::kOk;
}

int LoadGame(int slot, int confirm) {
  const std::string name = GameSaveFileName(slot, false);
  if (name.empty()) return 0;
  if (!plat::FileExists(SaveFilePath(name.c_str()).c_str())) return 0;
  if (confirm == 1 && !AskToLoad()) return 0;
  std::vector<uint8_t> image;
  const SaveRead read = ReadSaveFile(name.c_str(), &image);
  if (read == SaveRead::kMissing) return 0;
  if (read != SaveRead::kRead) {
    Box(kLoadFailed, "エラー");
    return 0;
  }
  GameSaveStage stage;
  switch (ParseGameSave(image.data(), image.size(), CurrentGameSaveLimits(), &stage, nullptr)) {
    case GameSaveError::kNone: break;
    case GameSaveError::kNoMarker: Box(kNotSaved, "警告"); return 0;
    case GameSaveError::kDamaged:
    case GameSaveError::kTooLarge: Box(kDamaged, "エラー"); return 0;
  }
  if (CheckSavedScript(stage) != SavedScriptCheck::kOk) {
    Box(kNoScript, "ロード");
    return 0;
  }
  ApplyGameSave(stage, slot);
  return 1;
}

SlotFileCheck CheckSlotFile(int slot) {
  const std::string name = GameSaveFileName(slot, false);
  if (name.empty()) return SlotFileCheck::kMissing;
  std::vector<uint8_t> image;
  switch (ReadSaveFile(name.c_str(), &image)) {
    case SaveRead::kRead: break;
    case SaveRead::kMissing: return SlotFileCheck::kMissing;
    case SaveRead::kFailed: return SlotFileCheck::kUnread;
  }
  // The tables' sizes are the running script's to choose: only the file's own shape is judged.
  GameSaveLimits limits = CurrentGameSaveLimits();
  limits.windows = limits.sprites = limits.buttons = limits.gauges = SIZE_MAX;
  GameSaveStage stage;
  const GameSaveError e = ParseGameSave(image.data(), image.size(), limits, &stage, nullptr);
  if (e != GameSaveError::kDamaged && e != GameSaveError::kNoMarker) return SlotFileCheck::kSound;
  if (!MoveSaveFileAside(name.c_str())) return SlotFileCheck::kUnread;
  const std::string thumbnail = GameSaveFileName(slot, true);
  if (plat::FileExists(SaveFilePath(thumbnail.c_str()).c_str())) MoveSaveFileAside(thumbnail.c_str());
  return SlotFileCheck::kSetAside;
}

void ScanSaveSlots() { LoadGlobalVars(); }
