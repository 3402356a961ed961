#pragma once
// The system commands: the window caption (title, memo), the script mode, the quit request,
// the waits, the save, load and skip permissions, the read-text colouring, the backlog, the game
// screens (float), the message font (fnt) and the return to the title script (backtitle).
#include <cstddef>
#include <cstdint>

// The window caption text (the game's full title at start) and the scene title behind it.
constexpr size_t kTitleSize = 256;
constexpr size_t kMemoSize = 68;
extern char g_szTitle[kTitleSize];
extern char g_szMemo[kMemoSize];

// The caption for the current title and memo: the title alone, or "%s － %s".
void FormCaption(char* out, size_t cap);

// `float(12, target)`: an http(s) address or a file inside the game's folder; anything else is
// refused, so that a script cannot hand the shell a program or a path outside the game.
// Fills the full target (a file is made absolute under g_szBaseDir) and returns true when allowed.
bool ScrShellTargetAllowed(const char* target, char* full, size_t cap);
