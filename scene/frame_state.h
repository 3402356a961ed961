#pragma once
// What the scene waits for, the skip state, auto mode and the frame routine: the words that the
// frame tick, the message input, the effect runners, the typewriter and the game loader share.
#include <cstdint>

#include "base/setting_globals.h"
#include "script/scene_calls.h"  // PND_NONE, PND_WAIT, PND_CLICK, PND_SLCT, PND_TEXT, PND_MOVIE

// The pending state: single bits, never combined. The script runs only while it is PND_NONE.
constexpr uint32_t PND_EFFECT = 1;
constexpr uint32_t PND_PPROMPT = 8;   // line prompt
constexpr uint32_t PND_FPROMPT = 16;  // page prompt
constexpr uint32_t PND_BTN = 64;
constexpr uint32_t PND_FADE = 0x2000;
constexpr uint32_t PND_BACKLOG = 0x80000000u;
extern uint32_t g_nPendState;

// The skip state.
constexpr int32_t SKIP_DISABLED = 0;  // until the next page advance
constexpr int32_t SKIP_NORMAL = 1;
constexpr int32_t SKIP_PAGE = 2;      // the rest of the page at once
constexpr int32_t SKIP_CTRL = 4;      // while Ctrl is held
constexpr int32_t SKIP_MODE = 8;      // until toggled off
extern int32_t g_nSkipState;
inline bool IsSkipping() { return g_nSkipState == SKIP_CTRL || g_nSkipState == SKIP_MODE; }

// Ends a wait: the pending state becomes PND_NONE unless the backlog is open.
void ClearPendKeepBacklog();
// The end of a text page releases what the page held (its prompt, its text) but not a wait the
// script began after the page end was queued: a choice queues it with nothing pending, and the
// script runs on to its `wait` or `pause` before the effect step ends the page.
void ReleasePageEndPending();
// A pending state restored from outside (a game save, the backlog's saved value): a value that is
// not one of the states becomes PND_NONE, so that the script never waits for nothing.
uint32_t KnownPendState(uint32_t state);

// The timed wait of `wait`.
extern uint32_t g_nWaitStart;
extern uint32_t g_nWaitMs;

// The frame routine: ResetScene or RunSceneFrame.
using FrameRoutine = void (*)();
extern FrameRoutine g_pfnFrameRoutine;

extern int g_bSceneReady;            // stored in game saves
extern uint32_t g_dwPromptAnimStart; // start of the prompt-icon cycle; 0 starts a new one
extern uint32_t g_nBacklogSavedPend; // the pending state the open backlog replaced

// Auto mode: its settings (g_bAutoMode, g_nAutoMsPerChar, g_nAutoBaseSec, g_nAutoMinSec,
// g_bAutoAtOnce) and the tick at which the current page advances (g_nAutoDeadline, 0 after it
// was used) live with the other settings.
// now + max(min s x 1000, ms per char x count + base s x 1000), unsigned.
void SetAutoDeadline(uint32_t now, int32_t charCount);
// Whether the deadline is due at `now`. It is compared as a signed distance, so that a deadline
// set just before the clock wraps is still met after it; 0 (used) is always due.
bool AutoDeadlineDue(uint32_t now);

// Cleared by the scene reset: the quote depth of the text reader and the voice name of the next
// text line.
extern int32_t g_nQuoteDepth;
extern char g_szVoiceName[32];
