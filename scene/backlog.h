#pragma once
// The backlog: every text shown and every choice made, paged back through on a darkened screen,
// with the voice of an entry played again by clicking it.
#include <cstdint>

#include "scene/frame_state.h"  // g_szVoiceName

struct MessageWindow;
struct NamedNode;

// One entry: the value of an "@" node of g_pBacklog, followed by its text.
struct BacklogEntry {
  int32_t left, top, right, bottom;  // hit rectangle on its page (from the backlog window's origin)
  int32_t scriptMode;
  char voice[32];                    // empty: no voice
};

extern int32_t g_nBacklogCount;      // entries made
extern int32_t g_nBacklogPageLines;  // lines used on the page being filled
extern NamedNode* g_pBacklogPage;    // the first entry of the page shown; null while closed

// Colours of the page (0x00BBGGRR).
constexpr uint32_t kBacklogPlain = 0xFFFF00;
constexpr uint32_t kBacklogVoice = 0x80FF80;
constexpr uint32_t kBacklogHover = 0x00FFFF;

void AddBacklogText(const char* text);
// Lays the text out on a copy of the window without drawing; *wrote := 1 when a character was
// laid out. A label in square brackets moves the text to the next line.
void LayoutBacklogText(const char* text, MessageWindow* copy, int* wrote);
// The newest entry given a page-end mark for one page step: *node and *old get what to put back.
int MarkBacklogPageEnd(NamedNode** node, void** old);
struct BacklogUndo {
  NamedNode* node;
  void* old;
  int32_t done;
};
void EnsureBacklogPageEnd(BacklogUndo* undo);
void RestoreNodeValue(BacklogUndo* undo);
// The entry text and record of a node.
const BacklogEntry* EntryOf(const NamedNode* node);
const char* EntryText(const NamedNode* node);
bool EndsPage(const char* text);
// clrbacklog.
void ClearBacklog();
// The game loader: the message text and speaker label of a text statement rebuilt.
void RestoreTextLine(const char* statement);
