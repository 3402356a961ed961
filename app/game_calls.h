#pragma once
// What the application and game objects call in the subsystems that are built on top of them:
// saved data, sound, the scene runtime and the game screens. Each subsystem installs its
// implementation in g_GameCalls (a member is null until then); the program root installs all four
// before the program starts, and tests install theirs or a double.
#include <cstdint>

#include "platform/win32.h"

class CZorBase;
class VoiceSpeakers;

class GameSavedData {
 public:
  virtual ~GameSavedData() = default;
  virtual void LoadSystemData() = 0;
  virtual void SaveSystemData() = 0;
  virtual void LoadGlobalVars() = 0;
  virtual void LoadReadAlready() = 0;
  virtual void SaveReadAlready() = 0;
  virtual void MarkReadAlready() = 0;
  virtual void ScanSaveSlots() {}
  // Game saves: slot 0 to 99, 100 the quick-save slot. SaveGame: 1 saved (pixels: the
  // thumbnail, width x height 32-bit pixels, or null); LoadGame: 1 loaded, confirm 1 asks first.
  virtual int SaveGame(int slot, const uint8_t* pixels, int width, int height) { return 0; }
  virtual int LoadGame(int slot, int confirm) { return 0; }
};

class GameSound {
 public:
  virtual ~GameSound() = default;
  // The voice-to-speaker table (no lip-sync data, start time 0, table constants 7, 9, 16); null
  // when it cannot be made. Freed with its data buffer.
  virtual VoiceSpeakers* NewVoiceSpeakers() = 0;
  virtual void DeleteVoiceSpeakers(VoiceSpeakers* table) = 0;
  virtual void InitChannelLocks() = 0;
  virtual void DeleteChannelLocks() = 0;
  virtual int InitSound(plat::HWND hWnd) = 0;  // 1 ready; 0 after its own warning
  virtual void ShutdownSound() = 0;
  virtual void StopAvi() = 0;
  virtual void OnSoundEnd(plat::WPARAM channel) = 0;

  // What the game screens ask of the sound and the movie player. Where an implementation leaves
  // them out (a test double), nothing plays and every channel is silent.
  // A sound by kind ("bgm", "env", "cv", "se"); for "se" the mode is 0 once, 1 once and wait,
  // 2 loop, and the slot is the effect slot. The name may be cut in place. 0 when it did not start.
  virtual int PlaySoundByKind(int mode, char* name, const char* kind, int slot) { return 0; }
  // 1 while the channel (0 music, 1 ambient, 2 voice, 3 and on the effect slots) has a file loaded.
  virtual int IsChannelLoaded(int channel) { return 0; }
  virtual void StopChannel(int channel) {}
  // The mode of the effect slot 0 record g_SeState (3: the script waits for the sound's end).
  virtual int SeStateMode() { return 0; }
  // The movie player: 1 while a movie runs; Resume continues a paused one (and does nothing else).
  virtual int IsMovieRunning() { return 0; }
  virtual void ResumeMovie() {}
  // The galleries: a playing voice marked finished (its channel is stopped after); the music's
  // attenuation on channel 0 at a fade level 0..254 over the player's own; the music forgotten
  // (g_BgmState's mode 0 and its name emptied), so that nothing brings it back.
  virtual void MarkVoiceFinished() {}
  virtual void SetBgmFadeLevel(int level) {}
  virtual void ForgetBgm() {}
};

class GameScene {
 public:
  virtual ~GameScene() = default;
  // The fixed scene records: mask picture, backlog window and buttons, log line, choices, with
  // their start values.
  virtual void MakeSceneRecords() {}
  // The scene tables with every picture they hold, the log line and the choices.
  virtual void FreeSceneTables() {}
  virtual void InstallResetScene() {}
  virtual void Tick(CZorBase*) {}
  virtual uint32_t PendState() { return 0; }
  virtual int32_t SkipState() { return 1; }
  virtual void SetSkipState(int32_t) {}
  virtual int AnyWindowShown() { return 0; }  // some message window is in state 1
  virtual void OnMessagePress() {}
  virtual void OnMessageAdvance(int) {}
  virtual void ToggleMessageWindows() {}
  virtual void OnKeyCommand(int) {}
  virtual void ToggleSkipMode() {}
  virtual void MoveCursorToChoice() = 0;
  virtual void ReturnToTitle(plat::HWND hWnd) {}
  // The name window and message cells (holders of the game object).
  virtual void LoadNameWindow(CZorBase* zor) {}
  virtual void LoadMessageCells(CZorBase* zor) {}
  virtual void ReleaseNameWindowAndCells(CZorBase* zor) {}
  virtual void InitWeather(int* skipEffects) {}
  virtual void ReleaseWeatherAndOverlay() {}

  // What the game screens' frame pump asks of the scene; nothing where it is left out.
  // The music and ambient fade-outs, which go on while a screen runs.
  virtual void UpdateSoundFades() {}
  // The menu bar follows the cursor in the full-screen modes; 0 when the window is not active.
  virtual int GetCursorGamePosAndMenuBar(plat::HWND hWnd, int* x, int* y) { return 0; }
};

class GameScreens {
 public:
  virtual ~GameScreens() = default;
  // The screens the script command `float` opens (their runners return nothing it reads).
  virtual void RunCGMode(CZorBase* zor) = 0;
  virtual void RunHMode(CZorBase* zor) = 0;
  virtual void RunBGMMode(CZorBase* zor) = 0;
  virtual void RunEndMode(CZorBase* zor) = 0;
  // 1 when the screen reported something (a result above 0), else 0.
  virtual int RunConfigMode(CZorBase* zor) = 0;
  virtual int RunStigmaMode(CZorBase* zor, int page) = 0;
  virtual void QuickSave(CZorBase* zor) = 0;
  virtual int QuickLoad(CZorBase* zor) = 0;  // 1 loaded
  // The brand logo run as every screen is run; 1 when it was left by a close request.
  virtual int RunBlandLogo(CZorBase* zor) = 0;
  // 1 yes, 2 no or refused, -1 when the box cannot run.
  virtual int RunMsgMode(CZorBase* zor, int kind) = 0;
  // 1 when the save screen ran; 0 when saving is not allowed or the screen could not run.
  virtual int RunSaveMenu(CZorBase* zor) = 0;
  // 1 when a game was loaded.
  virtual int RunLoadMenu(CZorBase* zor) = 0;
  // The movie screen of the movie command: the file played at (x, y).
  virtual void RunMovieMode(CZorBase* zor, const char* file, int x, int y) = 0;
  virtual int ConfigModeActive() = 0;
  // The save screen's two hidden comment fields (one for window mode and centred full screen,
  // one for scaled full screen), each made with CChildEditWnd::Create(hWnd, x, y, cx, cy, id).
  virtual void CreateEditWindows(plat::HWND hWnd) = 0;
  // The comment fields destroyed, at the game object's teardown (before the main window goes).
  virtual void ReleaseEditWindows() {}
  virtual void StartMoviePlayer(plat::HWND hWnd) = 0;
  // The movie player's worker ended, at the game object's teardown.
  virtual void StopMoviePlayer() {}
  // The return to the title: the scene replay gallery's next opening starts at its first list
  // and page, whatever page a replay left it on.
  virtual void ResetReplayPage(CZorBase* zor) {}
};

struct GameCalls {
  GameSavedData* save;
  GameSound* sound;
  GameScene* scene;
  GameScreens* screens;
};
extern GameCalls g_GameCalls;
