// Text statements, empty statements and choice lists: the statements that hand work to the
// scene runtime's message windows.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "script/read_already.h"
#include "script/scene_calls.h"
#include "script/scr_exec_internal.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/scr_token.h"

namespace {

constexpr const char* kNoWindowForName = "名前ラベルを表示するカレントウィンドウが設定されていません。";
constexpr const char* kNoWindowForText = "テキストを表示するカレントウィンドウが設定されていません。";
constexpr int kChoiceMax = 15;
constexpr size_t kChoiceTextMax = 255;

// Writes into g_pTextBuffer, keeping room for the page prompt and the terminator.
class TextOut {
 public:
  explicit TextOut(char* buf) : buf_(buf) {}
  void Put(const char* p, size_t n) {
    if (len_ + n > kLimit) return;
    std::memcpy(buf_ + len_, p, n);
    len_ += n;
  }
  void Put(const char* s) { Put(s, std::strlen(s)); }
  void End() { buf_[len_] = '\0'; }
  const char* text() const { return buf_; }

 private:
  static constexpr size_t kLimit = kTextBufferSize - 4;
  char* buf_;
  size_t len_ = 0;
};

// The speaker's name is kept to whole characters within this bound (the label shows 63
// characters): a name made of many long variables would otherwise grow without end.
constexpr size_t kSpeakerNameMax = 255;

void AddToName(std::string* name, const char* s, size_t n) {
  for (size_t i = 0; i < n;) {
    const size_t len = std::min(ScrCharLen(s + i), n - i);
    if (name->size() + len > kSpeakerNameMax) return;
    name->append(s + i, len);
    i += len;
  }
}

// The name display "[...]": copied, and collected as the speaker's name.
const char* NameDisplay(ScriptContext* ctx, const char* p, TextOut* out, bool hasWindow) {
  ScrSceneCalls* scene = ScrGetCalls().scene;
  if (!hasWindow) {
    ScrMessage(kScrCapDebug, "%s", kNoWindowForName);
  } else {
    scene->ShowCurrentWindow();
  }
  out->Put(p, 1);
  ++p;
  std::string name;
  while (*p != '\0' && *p != ']') {
    if (ScrIsDoubleByte(p)) {
      out->Put(p, 2);
      AddToName(&name, p, 2);
      p += 2;
    } else if (*p == '\\' && p[1] != '\0') {
      // A backslash and the byte after it are passed; the name that follows is a string
      // variable whose value goes into the name only.
      char var[kTokenBufSize];
      p = ScrReadTextVarName(p + 2, var);
      if (const char* value = ScrStringVar(ctx, var)) AddToName(&name, value, std::strlen(value));
    } else {
      out->Put(p, 1);
      AddToName(&name, p, 1);
      ++p;
    }
  }
  if (*p == ']') {
    out->Put(p, 1);
    ++p;
  }
  if (hasWindow) scene->SetSpeakerName(name.c_str());
  return p;
}

bool NextStatementEmpty(const ScriptContext* ctx) {
  const NamedNode* next = ctx->m_pLineNode ? ctx->m_pLineNode->m_pNext : nullptr;
  return next != nullptr && NodeStr(next)[0] == '\0';
}

}  // namespace

void ScrExecText(ScriptContext* ctx, const char* text) {
  ScrSceneCalls* scene = ScrGetCalls().scene;
  scene->SetNextStatement(0);
  const bool hasWindow = scene->HasCurrentWindow();
  int count = 0;
  TextOut out(g_pTextBuffer);
  const char* p = text;
  bool ended = false;
  while (*p != '\0' && !ended) {
    if (ScrIsDoubleByte(p)) {
      out.Put(p, 2);
      ++count;
      p += 2;
      continue;
    }
    const char c = *p;
    if (c == '[') {
      p = NameDisplay(ctx, p, &out, hasWindow);
      continue;
    }
    if (c != '\\' && c != '@') {
      out.Put(p, 1);
      ++p;
      continue;
    }
    const char e = static_cast<char>(std::tolower(static_cast<unsigned char>(p[1])));
    if (e == 'c') {
      out.Put(p, 2);
      p += 2;
      while (*p != '\0' && !IsSjisLead(static_cast<unsigned char>(*p)) && *p != '[' && *p != '\\' && *p != '@') {
        out.Put(p, 1);
        ++p;
      }
    } else if (e == 'f' || e == 'i') {
      out.Put(p, 2);
      ended = true;  // the rest of the statement is dropped
    } else if (e == 'n') {
      out.Put(p, 2);
      p += 2;
      if (hasWindow) scene->CountTextLine();
    } else if (ScrIsDigit(e)) {
      out.Put(p, 2);
      p += 2;
      ++count;  // a picture glyph
    } else if (e == 's') {
      char var[kTokenBufSize];
      p = ScrReadTextVarName(p + 2, var);
      if (const char* value = ScrStringVar(ctx, var)) out.Put(value);
    } else {
      ended = true;  // the text ends before the escape; the line prompt follows
    }
  }
  if (g_nScriptMode != 2 && NextStatementEmpty(ctx)) out.Put("\\f");
  out.End();

  scene->AddBacklogText(out.text());
  MarkReadAlready();
  if (!hasWindow) {
    // Nothing to type into: the text is in the backlog and the script goes on.
    ScrMessage(kScrCapDebug, "%s", kNoWindowForText);
  } else {
    scene->StartTextOutput(count);
    scene->SetPendState(PND_TEXT);
  }
  if (g_nScriptMode == 0) {
    ScrGetCalls().game->SetSaveEnabled(0);
    ScrGetCalls().game->SetLoadEnabled(0);
  }
}

void ScrExecEmpty(ScriptContext* ctx) {
  ScrSceneCalls* scene = ScrGetCalls().scene;
  if (g_nScriptMode != 2 || scene->LogLineEmpty() || scene->TextContinues()) return;
  scene->AddBacklogText("\n");
  MarkReadAlready();
  scene->EndTextLine();
}

void ScrExecChoice(ScriptContext* ctx, const char* text) {
  ScrSceneCalls* scene = ScrGetCalls().scene;
  scene->SetNextStatement(0);
  if (!scene->HasCurrentWindow()) {
    // No window to lay the list out in: the list is not shown and the script goes on.
    ScrMessage(kScrCapDebug, "%s", kNoWindowForName);
    return;
  }
  scene->ShowCurrentWindow();
  std::string items[kChoiceMax];
  int count = 0;
  bool complete = false;
  const char* p = text;
  while (count < kChoiceMax && *p == '/') {
    ++p;
    std::string& item = items[count++];
    // Items are double-byte text (the reader drops single bytes from choice blocks); a stray
    // single byte is stepped over alone, so that it never swallows the separator after it.
    while (*p != '\0' && *p != '/') {
      const size_t n = ScrCharLen(p);
      if (item.size() + n <= kChoiceTextMax) item.append(p, n);
      p += n;
    }
    if (*p == '/' && p[1] == '/') {
      complete = true;
      break;
    }
  }
  // Only fifteen items fit: a list that has not ended by then is not made pending.
  if (complete) scene->SetPendState(PND_SLCT);
  MarkReadAlready();
  const char* ptrs[kChoiceMax];
  for (int i = 0; i < count; ++i) ptrs[i] = items[i].c_str();
  scene->ShowChoices(ptrs, count);
  if (scene->SkipState() == 8) scene->ToggleSkipMode();  // skipping stops at a choice
}
