#pragma once
// What the interpreter asks of the subsystems above it: the scene runtime (pending and skip
// states, message windows, text output, choices, the backlog, the font, the frame routine), the
// sound, the saved data and the game object (its flags, the game screens, the window caption, the
// quit request and the shell). Each subsystem installs its implementation with ScrSetCalls; the
// program root installs them all before the interpreter runs (tests install a double).
#include <cstdint>

// Pending states the executor and its commands set (the scene runtime owns the state itself).
constexpr uint32_t PND_NONE = 0;
constexpr uint32_t PND_WAIT = 2;
constexpr uint32_t PND_CLICK = 4;
constexpr uint32_t PND_SLCT = 32;
constexpr uint32_t PND_TEXT = 128;
constexpr uint32_t PND_MOVIE = 0x1000;

class ScrSceneCalls {
 public:
  virtual ~ScrSceneCalls() = default;

  // CZorBase::m_bNextStatement: 1 when the statement just executed needs no wait.
  virtual void SetNextStatement(int next) = 0;
  virtual uint32_t PendState() = 0;
  virtual void SetPendState(uint32_t state) = 0;
  virtual int32_t SkipState() = 0;
  virtual void SetSkipState(int32_t state) = 0;
  // The timed wait of `wait`: g_nWaitStart, g_nWaitMs.
  virtual void SetWait(uint32_t start, uint32_t ms) = 0;

  // Message windows and text.
  virtual bool HasCurrentWindow() = 0;
  // Shows the current window when it is not shown (state 1, the windows hidden by the player
  // shown again, drawn and presented), as a name display or a choice list needs it.
  virtual void ShowCurrentWindow() = 0;
  // g_szSpeakerName := name; the window's cursor to the next line.
  virtual void SetSpeakerName(const char* name) = 0;
  // "\n" in a text: the window's line counter + 1, column 0.
  virtual void CountTextLine() = 0;
  virtual bool LogLineEmpty() = 0;  // g_pLogLine is empty
  virtual bool TextContinues() = 0; // g_bTextContinues
  virtual void AddBacklogText(const char* text) = 0;
  // After a text statement's text is in g_pTextBuffer: an erased window becomes hidden, the page
  // is begun or continued, the text-output effect (code 75) heads the effect queue with the
  // character count, and the auto-mode deadline is set from the count.
  virtual void StartTextOutput(int charCount) = 0;
  // An empty statement in script mode 2 ends the text line: "\n" appended to g_pLogLine and the
  // window's cursor to the next line.
  virtual void EndTextLine() = 0;

  // The choice list: items (double-byte text, in order) laid out in the current window, the
  // cursor choice reset, the list drawn and presented, the mouse cursor moved to the first item.
  virtual void ShowChoices(const char* const* items, int count) = 0;
  virtual void ToggleSkipMode() = 0;

  // clrbacklog: the backlog emptied, the current window's cursor back to its origin, the log
  // line emptied.
  virtual void ClearBacklog() = 0;

  // The message font: g_nFontHeight, g_nTextColor, g_nOutlineColor, and the remake of vs4's
  // font for g_szFontFace at a height (g_nFontWidth follows the glyph cache).
  virtual int32_t FontHeight() = 0;
  virtual uint32_t TextColor() = 0;
  virtual uint32_t OutlineColor() = 0;
  virtual void RemakeFont(int32_t height, uint32_t textColor, uint32_t outlineColor) = 0;

  // backtitle: g_pfnFrameRoutine := ResetScene.
  virtual void InstallResetScene() = 0;
};

class ScrSoundCalls {
 public:
  virtual ~ScrSoundCalls() = default;
  // backtitle: the music (unless held), the ambient sound, the voice (mouths closed) and the
  // first effect slot stop, releasing a script that waits on that slot.
  virtual void StopForTitle() = 0;
  virtual void StopAvi() = 0;
};

class ScrSaveCalls {
 public:
  virtual ~ScrSaveCalls() = default;
  virtual void SaveReadAlready() = 0;  // MarkReadAlready, then save\readal.dat
  virtual void SaveGlobalVars() = 0;   // save\global.dat from g_pGlobalVars
};

class ScrGameCalls {
 public:
  virtual ~ScrGameCalls() = default;
  virtual int SaveEnabled() = 0;  // CZorBase::m_bSaveEnabled
  virtual void SetSaveEnabled(int on) = 0;
  virtual void SetLoadEnabled(int on) = 0;
  virtual void SetReadAlreadyMark(int on) = 0;  // CZorBase::m_bReadAlreadyMark

  // The window caption (read back with a 256-byte limit), the quit request and the shell.
  virtual void GetCaption(char* out, int cap) = 0;
  virtual void SetCaption(const char* text) = 0;
  virtual void PostClose() = 0;  // WM_CLOSE to the main window
  // Opens an address or a document with the shell's default action. The interpreter hands over
  // only http(s) addresses and files inside the game's folder.
  virtual void ShellOpen(const char* target) = 0;

  // The screens of `float`. The save and load screens put the cursor back on the first choice
  // when a choice list is pending.
  virtual void OpenSaveMenu() = 0;
  virtual void OpenLoadMenu() = 0;
  virtual void RunCGMode() = 0;
  virtual void RunHMode() = 0;
  virtual void RunBGMMode() = 0;
  virtual void RunEndMode() = 0;
  virtual void QuickSave() = 0;
  virtual void QuickLoad() = 0;
  virtual void RunConfigMode() = 0;
  virtual void RunStigmaMode(int page) = 0;
  // CZorBase::SyncNudePatch: declares the global %Mode01 again from the content flag.
  virtual void SyncNudePatch() = 0;
};

struct ScrCalls {
  ScrSceneCalls* scene;
  ScrSoundCalls* sound;
  ScrSaveCalls* save;
  ScrGameCalls* game;
};

// The installed implementations; a part is null until its subsystem installs it.
const ScrCalls& ScrGetCalls();
// Installs implementations; a null member leaves that part uninstalled.
void ScrSetCalls(const ScrCalls& calls);
