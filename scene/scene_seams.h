#pragma once
// The operations the frame tick and the message input call in the other parts of the scene
// runtime: the effect runners, the typewriter, the window buttons, the choices and button
// choices, and the backlog. Each part defines its own.
#include <cstdint>

struct SceneRect {
  int32_t left, top, right, bottom;
};

// The typewriter: types the next characters of the page (head effect EFC_TEXT); ends in
// PND_PPROMPT or PND_FPROMPT.
void TypeMessageText();
// Redraws window w's frame without text, presenting nothing.
void ShowMessageWindow(int w);
// The backlog line buffer g_pLogLine and the speaker name g_szSpeakerName emptied.
void ClearLogLine();
void ClearSpeakerName();

// A window button under the cursor of the current window: pressOnly 1 draws it pressed; 0 (the
// release) runs its action. Returns 1 when a button was under the cursor.
int OnWindowButton(int pressOnly, int source);

// Choices: the highlighted item taken (window w); the highlight moved from one item to another
// (-1: none), with the new item's rectangle in game coordinates; the cursor put on the first item.
void OnChoiceSelected(int w);
void RedrawChoiceHighlight(int from, int to, SceneRect* newItem);
void MoveCursorToChoice();
extern int32_t g_nChoiceCount;
extern int32_t g_nChoiceCur;  // -1: no highlight
// The rectangle of choice item i relative to its window (ends inclusive); false outside the list.
bool ChoiceItemRect(int i, SceneRect* rect);

// Button choices (btnenable).
void OnButtonChoice(int pressOnly);
void CancelButtonChoice();

// The backlog.
int OnBacklogButton(int pressOnly);  // 1 when a backlog button was hit
void ReplayBacklogVoice();
void LeaveBacklog();                 // restores g_nBacklogSavedPend
void OnBacklogWheel(int delta);
void UpdateBacklogHover(int x, int y);
// Chooses the page the Home (newest 0) or End (newest 1) key opens: the newest entry counts as a
// page end for the search. 1 when a page was found and made the shown page.
int SelectBacklogPage(int newest);
void DrawBacklogPage();
