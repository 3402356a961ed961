#pragma once
// A recording double of everything above the interpreter (script/scene_calls.h): it keeps the
// states it is told and records every request as one line of text, so tests can see what the
// executor asked for. Fixtures install it (InstallScrRecorder) and then put real calls over the
// parts they test.
#include <cstdint>
#include <string>
#include <vector>

#include "script/scene_calls.h"

class ScrRecorder final : public ScrSceneCalls, public ScrSoundCalls, public ScrSaveCalls, public ScrGameCalls {
 public:
  // The states the recorder keeps.
  int nextStatement = 0;
  uint32_t pendState = PND_NONE;
  int32_t skipState = 1;
  uint32_t waitStart = 0, waitMs = 0;
  bool hasWindow = true;
  bool logLineEmpty = true;
  bool textContinues = false;
  std::string speakerName;
  std::vector<std::string> choices;
  int32_t fontHeight = 0;
  uint32_t textColor = 0, outlineColor = 0;
  int saveEnabled = 0, loadEnabled = 0, readAlreadyMark = 0;
  std::string caption;
  // One line per request, in order ("AddBacklogText:...", "ShellOpen:...", ...).
  std::vector<std::string> log;

  void Reset() { *this = ScrRecorder(); }
  // The requests recorded so far, then forgotten.
  std::vector<std::string> TakeLog();
  // True when some recorded line equals the text.
  bool Logged(const std::string& line) const;

  void SetNextStatement(int next) override { nextStatement = next; }
  uint32_t PendState() override { return pendState; }
  void SetPendState(uint32_t state) override { pendState = state; }
  int32_t SkipState() override { return skipState; }
  void SetSkipState(int32_t state) override { skipState = state; }
  void SetWait(uint32_t start, uint32_t ms) override { waitStart = start; waitMs = ms; }
  bool HasCurrentWindow() override { return hasWindow; }
  void ShowCurrentWindow() override { Record("ShowCurrentWindow"); }
  void SetSpeakerName(const char* name) override;
  void CountTextLine() override { Record("CountTextLine"); }
  bool LogLineEmpty() override { return logLineEmpty; }
  bool TextContinues() override { return textContinues; }
  void AddBacklogText(const char* text) override;
  void StartTextOutput(int charCount) override;
  void EndTextLine() override { Record("EndTextLine"); }
  void ShowChoices(const char* const* items, int count) override;
  void ToggleSkipMode() override;
  void ClearBacklog() override { Record("ClearBacklog"); }
  int32_t FontHeight() override { return fontHeight; }
  uint32_t TextColor() override { return textColor; }
  uint32_t OutlineColor() override { return outlineColor; }
  void RemakeFont(int32_t height, uint32_t color, uint32_t outline) override;
  void InstallResetScene() override { Record("InstallResetScene"); }

  void StopForTitle() override { Record("StopForTitle"); }
  void StopAvi() override { Record("StopAvi"); }

  void SaveReadAlready() override { Record("SaveReadAlready"); }
  void SaveGlobalVars() override { Record("SaveGlobalVars"); }

  int SaveEnabled() override { return saveEnabled; }
  void SetSaveEnabled(int on) override { saveEnabled = on; }
  void SetLoadEnabled(int on) override { loadEnabled = on; }
  void SetReadAlreadyMark(int on) override { readAlreadyMark = on; }
  void GetCaption(char* out, int cap) override;
  void SetCaption(const char* text) override;
  void PostClose() override;
  void ShellOpen(const char* target) override;
  void OpenSaveMenu() override { Record("OpenSaveMenu"); }
  void OpenLoadMenu() override { Record("OpenLoadMenu"); }
  void RunCGMode() override { Record("RunCGMode"); }
  void RunHMode() override { Record("RunHMode"); }
  void RunBGMMode() override { Record("RunBGMMode"); }
  void RunEndMode() override { Record("RunEndMode"); }
  void QuickSave() override { Record("QuickSave"); }
  void QuickLoad() override { Record("QuickLoad"); }
  void RunConfigMode() override { Record("RunConfigMode"); }
  void RunStigmaMode(int page) override { Record("RunStigmaMode:" + std::to_string(page)); }
  void SyncNudePatch() override { Record("SyncNudePatch"); }

 private:
  void Record(std::string line);
};

// The test process's recorder.
ScrRecorder& ScrGetRecorder();
// The recorder as all four parts of the interpreter's calls.
ScrCalls ScrRecorderCalls();
// The recorder reset and installed as all four parts.
void InstallScrRecorder();
