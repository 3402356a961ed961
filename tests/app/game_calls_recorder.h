/*
 * One object stands in for four subsystem interfaces, so calls to saved data, sound, scenes and
 * screens land interleaved in a single ordered list. Calls() hands that object out under its
 * interface types, and the tests then search the list by exact text, arguments included where a
 * method appends them. State queries leave no entry, and ticks are only counted, so pumping many
 * frames does not bury the calls a test looks for.
 */
#pragma once
// A recording double of every subsystem the game object calls: each call appends its name to
// the log; a few answers are set by the test.
#include <functional>
#include <string>
#include <vector>

#include "app/game_calls.h"

namespace zor_test {

class GameCallsRecorder : public GameSavedData,
                          public GameSound,
                          public GameScene,
                          public GameScreens {
 public:
  // Each this converts to the base class its slot asks for. Whatever keeps the result depends on
  // this recorder staying alive.
  GameCalls Calls() { return {this, this, this, this}; }
  std::vector<std::string> log;
  void Log(const std::string& s) { log.push_back(s); }
  // Finds the first entry equal to the whole text, so "OnSoundEnd" does not find "OnSoundEnd 3".
  // The tests use -1 as proof that a call has not happened since the log was last cleared.
  int IndexOf(const std::string& s) const {
    for (size_t i = 0; i < log.size(); ++i)
      if (log[i] == s) return static_cast<int>(i);
    return -1;
  }
  int Count(const std::string& s) const {
    int n = 0;
    // The comparison adds 0 or 1. With "RunMsgMode 1" and "RunMsgMode 0" logged, counting
    // "RunMsgMode 1" gives 1.
    for (const auto& e : log) n += e == s;
    return n;
  }

  // Answers.
  int msgModeAnswer = -1;
  uint32_t pendState = 0;
  // Both an answer and real state: SetSkipState overwrites it, so a later SkipState returns what
  // was last set.
  int32_t skipState = 1;
  // Runs in the middle of start-up, which lets a test plant settings as if they had been loaded,
  // or switch on a fault from that point.
  std::function<void()> onLoadSystemData;

  void LoadSystemData() override {
    Log("LoadSystemData");
    // Calling an empty std::function throws, and most tests leave the hook unset.
    if (onLoadSystemData) onLoadSystemData();
  }
  void SaveSystemData() override { Log("SaveSystemData"); }
  void LoadGlobalVars() override { Log("LoadGlobalVars"); }
  void LoadReadAlready() override { Log("LoadReadAlready"); }
  void SaveReadAlready() override { Log("SaveReadAlready"); }
  void MarkReadAlready() override { Log("MarkReadAlready"); }
  void ScanSaveSlots() override { Log("ScanSaveSlots"); }

  VoiceSpeakers* NewVoiceSpeakers() override {
    Log("NewVoiceSpeakers");
    // Only a non-null address is needed. It points at an int, so it must never be dereferenced as
    // a VoiceSpeakers; the matching delete just logs and frees nothing.
    return reinterpret_cast<VoiceSpeakers*>(&speakers_);
  }
  void DeleteVoiceSpeakers(VoiceSpeakers*) override { Log("DeleteVoiceSpeakers"); }
  void InitChannelLocks() override { Log("InitChannelLocks"); }
  void DeleteChannelLocks() override { Log("DeleteChannelLocks"); }
  int InitSound(plat::HWND) override {
    Log("InitSound");
    return 1;
  }
  void ShutdownSound() override { Log("ShutdownSound"); }
  void StopAvi() override { Log("StopAvi"); }
  void OnSoundEnd(plat::WPARAM ch) override { Log("OnSoundEnd " + std::to_string(ch)); }


  void MakeSceneRecords() override { Log("MakeSceneRecords"); }
  void FreeSceneTables() override { Log("FreeSceneTables"); }
  void InstallResetScene() override { Log("InstallResetScene"); }
  void Tick(CZorBase*) override { ++ticks; }
  uint32_t PendState() override { return pendState; }
  int32_t SkipState() override { return skipState; }
  void SetSkipState(int32_t s) override {
    skipState = s;
    Log("SetSkipState " + std::to_string(s));
  }
  int AnyWindowShown() override { return 1; }
  void OnMessagePress() override { Log("OnMessagePress"); }
  void OnMessageAdvance(int source) override { Log("OnMessageAdvance " + std::to_string(source)); }
  void ToggleMessageWindows() override { Log("ToggleMessageWindows"); }
  void OnKeyCommand(int bit) override { Log("OnKeyCommand " + std::to_string(bit)); }
  void ToggleSkipMode() override { Log("ToggleSkipMode"); }
  void MoveCursorToChoice() override { Log("MoveCursorToChoice"); }
  void ReturnToTitle(plat::HWND) override { Log("ReturnToTitle"); }
  void LoadNameWindow(CZorBase*) override { Log("LoadNameWindow"); }
  void LoadMessageCells(CZorBase*) override { Log("LoadMessageCells"); }
  void ReleaseNameWindowAndCells(CZorBase*) override { Log("ReleaseNameWindowAndCells"); }
  void InitWeather(int*) override { Log("InitWeather"); }
  void ReleaseWeatherAndOverlay() override { Log("ReleaseWeatherAndOverlay"); }

  void RunCGMode(CZorBase*) override { Log("RunCGMode"); }
  void RunHMode(CZorBase*) override { Log("RunHMode"); }
  void RunBGMMode(CZorBase*) override { Log("RunBGMMode"); }
  void RunEndMode(CZorBase*) override { Log("RunEndMode"); }
  int RunConfigMode(CZorBase*) override {
    Log("RunConfigMode");
    return 0;
  }
  int RunStigmaMode(CZorBase*, int page) override {
    Log("RunStigmaMode " + std::to_string(page));
    return 0;
  }
  void QuickSave(CZorBase*) override { Log("QuickSave"); }
  int QuickLoad(CZorBase*) override {
    Log("QuickLoad");
    return 0;
  }
  int RunBlandLogo(CZorBase*) override {
    Log("RunBlandLogo");
    return 0;
  }
  // With the default answer of -1 the close question falls back to the plain message box; the
  // tests set 1 for yes and 2 for no.
  int RunMsgMode(CZorBase*, int kind) override {
    Log("RunMsgMode " + std::to_string(kind));
    return msgModeAnswer;
  }
  int RunSaveMenu(CZorBase*) override {
    Log("RunSaveMenu");
    return 1;
  }
  int RunLoadMenu(CZorBase*) override {
    Log("RunLoadMenu");
    return 0;
  }
  // Builds one entry from all the arguments: "a.avi", 10, 20 becomes "RunMovieMode a.avi 10 20".
  // The file must not be null, because it is turned into a std::string.
  void RunMovieMode(CZorBase*, const char* file, int x, int y) override {
    Log("RunMovieMode " + std::string(file) + " " + std::to_string(x) + " " + std::to_string(y));
  }
  int ConfigModeActive() override { return 0; }
  void CreateEditWindows(plat::HWND) override { Log("CreateEditWindows"); }
  void StartMoviePlayer(plat::HWND) override { Log("StartMoviePlayer"); }
  void ResetReplayPage(CZorBase*) override { Log("ResetReplayPage"); }

  int ticks = 0;

 private:
  int speakers_ = 0;
};

}  // namespace zor_test
