// The backlog's entries and pages: appended for every text shown and choice made, laid out by
// the rules of the typewriter on a copy of the backlog window, paged by page-end marks.
#include "scene/backlog.h"

#include <cctype>
#include <cstring>
#include <string>

#include "base/heap.h"
#include "platform/cp932.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_tables.h"
#include "scene/text_breaks.h"
#include "script/named_node.h"
#include "script/scr_exec_internal.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "script/scr_token.h"

// Numbers the entries; the count also becomes the name of the node.
int32_t g_nBacklogCount = 0;
// Lines taken so far on the page being filled; it decides where the next entry stands and when a
// new page begins.
int32_t g_nBacklogPageLines = 0;
NamedNode* g_pBacklogPage = nullptr;

// A node's value is one block: the BacklogEntry record, then the text with its NUL.
const BacklogEntry* EntryOf(const NamedNode* node) { return static_cast<const BacklogEntry*>(NodeRecord(node)); }
const char* EntryText(const NamedNode* node) { return NodeRecordText(node, sizeof(BacklogEntry)); }

bool EndsPage(const char* text) {
  const size_t n = std::strlen(text);
  return n >= 2 && text[n - 2] == '\\' && (text[n - 1] == 'f' || text[n - 1] == 'F');
}

namespace {

// A new value block for the node: its record with the text; the old block is handed back.
void* ReplaceText(NamedNode* node, const std::string& text) {
  // The old block is not freed here. The page-end helpers free it at once, while
  // MarkBacklogPageEnd hands it on for a later undo. The text must be a copy, not a view into the
  // block being replaced.
  const size_t size = sizeof(BacklogEntry) + text.size() + 1;
  auto* block = static_cast<char*>(ZorAlloc(size < 8 ? 8 : size));
  std::memcpy(block, node->m_pValue, sizeof(BacklogEntry));
  std::memcpy(block + sizeof(BacklogEntry), text.c_str(), text.size() + 1);
  void* old = node->m_pValue;
  node->m_pValue = block;
  node->m_nValueSize = size < 8 ? 8 : size;
  return old;
}

void AppendPageEnd(NamedNode* node) { ZorFree(ReplaceText(node, std::string(EntryText(node)) + "\\f")); }

void RemovePageEnd(NamedNode* node) {
  const std::string text = EntryText(node);
  if (EndsPage(text.c_str())) ZorFree(ReplaceText(node, text.substr(0, text.size() - 2)));
}

}  // namespace

void LayoutBacklogText(const char* text, MessageWindow* copy, int* wrote) {
  const char* p = text;
  char name[260];
  const char* rest = nullptr;
  // The label is drawn on a line of its own that the entry's lines do not count.
  if (p[0] == '[' && ReadLabelName(p, name, sizeof name, &rest)) p = rest;
  const bool any = LayoutMessageString(p, copy, false);
  if (wrote) *wrote = any ? 1 : 0;
}

void AddBacklogText(const char* text) {
  MessageWindow* bw = BacklogWindow();
  if (!bw || !text) return;
  ++g_nBacklogCount;
  // The layout moves the cursor and line number, so it runs on a copy sent to its origin; the
  // backlog window itself stays as it was.
  MessageWindow copy = *bw;
  copy.m_nCurX = copy.m_nOriginX;
  copy.m_nCurY = copy.m_nOriginY;
  copy.m_nColumn = 0;
  copy.m_nLine = 0;
  int wrote = 0;
  LayoutBacklogText(text, &copy, &wrote);
  int lines = copy.m_nLine;
  lines += g_nScriptMode == 2 ? wrote : 2;
  g_nBacklogPageLines += lines;
  NamedNode* newest = g_pBacklog->m_pTail;
  // A change of mode forces a new page: this total always passes the test below, since m_nLines +
  // 2 - 1 is more than m_nLines.
  if (newest && EntryOf(newest)->scriptMode != g_nScriptMode) g_nBacklogPageLines = bw->m_nLines + 2;
  BacklogEntry rec = {};
  rec.scriptMode = g_nScriptMode;
  // The record was zeroed, so leaving out the last byte keeps a NUL at the end. The name is then
  // cleared so that the next entry does not take the same voice.
  std::memcpy(rec.voice, g_szVoiceName, sizeof rec.voice - 1);
  std::memset(g_szVoiceName, 0, sizeof g_szVoiceName);
  const int pitch = LinePitch(bw);
  const int less = g_nScriptMode != 2 ? pitch : 0;
  rec.left = bw->m_nOriginX;
  rec.right = bw->m_nOriginX + bw->m_nColumns * CharPitch(bw);
  // With 10 window lines a total of 11 still stays on the page and 12 starts a new one.
  if (g_nBacklogPageLines - 1 > bw->m_nLines) {
    // The entry opens the new page, so the total starts over with its lines alone, and the entry
    // before it gets the page-end mark unless it has one.
    g_nBacklogPageLines = lines;
    rec.top = bw->m_nOriginY;
    rec.bottom = bw->m_nOriginY + lines * pitch - less;
    if (newest && !EndsPage(EntryText(newest))) AppendPageEnd(newest);
  } else {
    rec.bottom = bw->m_nOriginY + g_nBacklogPageLines * pitch - less;
    // The entry takes the last lines of the page: with a total of 5, 2 lines of its own and a
    // pitch of 30, it runs from 90 to 150 below the origin in mode 2. In other modes the bottom is
    // one pitch higher.
    rec.top = bw->m_nOriginY + (g_nBacklogPageLines - lines) * pitch;
    if (g_nScriptMode == 2) {
      // The text closes its own page, so the next entry starts at the top.
      if (EndsPage(text)) g_nBacklogPageLines = 0;
    } else if (newest) {
      // This entry continues the page, so a mark on the one before would split it.
      RemovePageEnd(newest);
    }
  }
  NamedListAppend(std::to_string(g_nBacklogCount).c_str(), g_pBacklog, '@', text, &rec, sizeof rec);
}

int MarkBacklogPageEnd(NamedNode** node, void** old) {
  // An empty list, or a last entry that already ends its page, returns 0 and leaves both outputs
  // untouched. After a 1 the caller holds the old block.
  NamedNode* newest = g_pBacklog->m_pTail;
  if (!newest || EndsPage(EntryText(newest))) return 0;
  *old = ReplaceText(newest, std::string(EntryText(newest)) + "\\f");
  *node = newest;
  return 1;
}

void EnsureBacklogPageEnd(BacklogUndo* undo) {
  // A second call would find the page already ended, set done to 0 and lose the saved block.
  if (undo->done == 1) return;
  undo->done = MarkBacklogPageEnd(&undo->node, &undo->old);
}

void RestoreNodeValue(BacklogUndo* undo) {
  if (undo->done != 1 || !undo->node) return;
  // Frees the marked block and puts the saved one back. The size is worked out after the swap
  // because EntryText reads the node's current value. The undo keeps a bare node pointer, so this
  // must run before the list is freed.
  ZorFree(undo->node->m_pValue);
  undo->node->m_pValue = undo->old;
  undo->node->m_nValueSize = sizeof(BacklogEntry) + std::strlen(EntryText(undo->node)) + 1;
  undo->done = 0;
}

void ClearBacklog() {
  NamedListFree(g_pBacklog);
  // The page pointer refers to a node of the list just freed, so it must not outlive it.
  g_pBacklogPage = nullptr;
  g_nBacklogPageLines = 0;
  g_nBacklogCount = 0;
  if (MessageWindow* w = CurrentWindow()) MessageHomeCursor(w);
  LogLineClear();
}

// Rebuilds the text buffer from a stored line and sets the root context to read it from the start.
// Labels go to the speaker's name, string variables are replaced by their values, and the other
// escapes known here are copied as they stand.
void RestoreTextLine(const char* s) {
  char* out = g_pTextBuffer;
  const char* const end = g_pTextBuffer + kTextBufferSize - 4;
  auto put = [&](const char* p, size_t n) {
    // A piece that does not fit is dropped whole, so no character or escape is cut in half; the
    // room kept after end holds the final NUL.
    if (out + n <= end) {
      std::memcpy(out, p, n);
      out += n;
    }
  };
  const auto lead = [](char c) { return plat::IsLeadByte(static_cast<unsigned char>(c)); };
  g_RootContext.m_pTextPos = g_pTextBuffer;
  g_pTextBuffer[0] = '\0';
  // A line that starts with anything else, plain ASCII for one, leaves the buffer empty.
  if (!(s[0] == '\\' || s[0] == '@' || s[0] == '[' || lead(s[0]))) return;
  const char* p = s;
  while (*p != '\0') {
    if (*p == '[') {
      // The label is not copied: its name (with "\" variables) becomes the speaker's.
      std::string name;
      ++p;
      while (*p != '\0' && *p != ']') {
        if (*p == '\\' && p[1] != '\0') {
          char var[kTokenBufSize];
          p = ScrReadTextVarName(p + 2, var);
          if (const char* v = ScrStringVar(&g_RootContext, var)) name += v;
          continue;
        }
        // Steps by whole characters, because the second byte of a cp932 character can equal ']' or
        // a backslash.
        const int len = MsgCharLen(p);
        name.append(p, len);
        p += len;
      }
      if (*p == ']') ++p;
      SetSpeakerNameText(name.c_str());
      continue;
    }
    if ((*p == '\\' || *p == '@') && p[1] != '\0') {
      const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
      if (e == 'c') {
        // The argument of this escape has no end mark; it runs up to the next two-byte character,
        // label or escape.
        const char* q = p + 2;
        while (*q != '\0' && !lead(*q) && *q != '[' && *q != '\\' && *q != '@') ++q;
        put(p, static_cast<size_t>(q - p));
        p = q;
        continue;
      }
      if (e == 'f' || e == 'i') {
        put(p, 2);
        // These two end the text: the escape is kept, whatever follows it is not.
        break;
      }
      if (e == 'n' || std::isdigit(static_cast<unsigned char>(e))) {
        put(p, 2);
        p += 2;
        continue;
      }
      if (e == 's') {
        char var[kTokenBufSize];
        p = ScrReadTextVarName(p + 2, var);
        // An unknown variable adds nothing, and reading goes on after its name.
        if (const char* v = ScrStringVar(&g_RootContext, var)) put(v, std::strlen(v));
        continue;
      }
      break;  // any other escape ends the text
    }
    // A single byte goes over alone, as the typewriter steps it.
    const int len = MsgCharLen(p);
    put(p, static_cast<size_t>(len));
    p += len;
  }
  *out = '\0';
}
