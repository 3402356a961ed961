// Directives: jumps and calls between blocks and files, the call stack, if/else chains,
// switches and while loops, and block skipping.
#include <cstdio>
#include <cstring>

#include "script/read_already.h"
#include "script/scene_calls.h"
#include "script/scr_exec.h"
#include "script/scr_exec_internal.h"
#include "script/scr_expr.h"
#include "script/scr_load.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/scr_token.h"
#include "script/script_lists.h"

namespace {

constexpr size_t kKeyPartMax = 31;  // file names and labels fit the 32-byte key parts

NamedList& Frames() { return g_RootContext.m_Frames; }

// The word of a directive statement ("^word..."), or "" for any other statement.
void DirectiveWord(const char* s, char* word) {
  word[0] = '\0';
  if (s[0] != '^') return;
  const char* p = s + 1;
  ScrReadToken(&p, word);
}

const char* EndWordOf(const char* start) {
  static const char* const kPairs[][2] = {{"if", "endi"}, {"sw", "ends"}, {"wh", "endw"},
                                          {"for", "endf"}, {"do", "untl"}, {"macro", "endm"}};
  for (const auto& pair : kPairs) {
    if (std::strcmp(pair[0], start) == 0) return pair[1];
  }
  return nullptr;
}

void SetIfSubLabel(int32_t line) { std::snprintf(g_szSubLabel, sizeof g_szSubLabel, "^if%d", line); }
void SetSwSubLabel(int32_t line) { std::snprintf(g_szSubLabel, sizeof g_szSubLabel, "^sw%d", line); }

// The newest frame of one of the names, or null.
NamedNode* NewestFrame(const char* a, const char* b = nullptr) {
  for (NamedNode* n = Frames().m_pTail; n != nullptr; n = n->m_pPrev) {
    if (std::strcmp(n->m_szName, a) == 0 || (b && std::strcmp(n->m_szName, b) == 0)) return n;
  }
  return nullptr;
}

void CutToTop() { ScrCutCallStackToTop(); }

// The argument text of a directive: what follows "^word(" up to ")" (or the end), or null when
// the "(" is missing. closed tells whether the ")" was there.
bool ArgText(const char* rest, char* out, size_t cap, bool* closed = nullptr) {
  if (*rest != '(') return false;
  ++rest;
  const char* close = std::strchr(rest, ')');
  const size_t n = close ? static_cast<size_t>(close - rest) : std::strlen(rest);
  ScrCopyCut(out, cap, rest, n);
  if (closed) *closed = close != nullptr;
  return true;
}

// A label argument: NAME or $v (the string variable's value).
bool LabelArg(ScriptContext* ctx, const char* rest, char* label) {
  char arg[kTokenBufSize];
  if (!ArgText(rest, arg, sizeof arg)) return false;
  if (arg[0] == '$') {
    const char* value = ScrStringVar(ctx, arg + 1);
    if (value == nullptr) {
      ScrMessage(kScrCapDebug, "変数 %s は宣言されていません。", arg + 1);
      return false;
    }
    ScrCopyCut(label, kTokenBufSize, value);
  } else {
    ScrCopyCut(label, kTokenBufSize, arg);
  }
  return true;
}

struct JumpTarget {
  char file[32];
  char label[32];
  bool sameFile;
};

// A name of a jump target: token characters only, at most 31 bytes.
bool ReadTargetName(const char** p, char* out) {
  char token[kTokenBufSize];
  ScrReadToken(p, token);
  if (token[0] == '\0' || std::strlen(token) > kKeyPartMax) return false;
  std::strcpy(out, token);
  return true;
}

// FILE, FILE.LABEL, .LABEL or $v holding one of the three. A script-given name that leaves the
// token characters or the 31 bytes of the key parts is refused, so that no path is made of it.
bool ParseJumpTarget(ScriptContext* ctx, const char* rest, JumpTarget* t) {
  char arg[kTokenBufSize];
  bool closed = false;
  bool ok = ArgText(rest, arg, sizeof arg, &closed);
  const char* spec = arg;
  // Written out, the target ends at the ")"; a variable's value ends with the value.
  if (ok && arg[0] != '$' && !closed) ok = false;
  if (ok && arg[0] == '$') {
    spec = ScrStringVar(ctx, arg + 1);
    if (spec == nullptr) {
      ScrMessage(kScrCapDebug, "変数 %s は宣言されていません。", arg + 1);
      return false;
    }
  }
  if (ok) {
    const char* p = spec;
    t->sameFile = *p == '.';
    if (t->sameFile) {
      ++p;
      t->file[0] = '\0';
      ok = ReadTargetName(&p, t->label);
    } else if ((ok = ReadTargetName(&p, t->file))) {
      if (*p == '.') {
        ++p;
        ok = ReadTargetName(&p, t->label);
      } else {
        std::strcpy(t->label, "START");
      }
    }
    ok = ok && *p == '\0';
  }
  if (!ok) ScrMessage("スクリプトエラー", "^go のジャンプ先指定が間違っています。");
  return ok;
}

// The jump of ^go and ^gsb once the target is known; false when the context was stopped.
bool JumpTo(const JumpTarget& t) {
  if (!t.sameFile) {
    ScrSetKeyPart(g_szScriptFile, t.file);
    ScrSetKeyPart(g_szLabel, t.label);
    g_szSubLabel[0] = '\0';
    ScrLoadFile(t.file, t.label);
    // The executor advances first: step back so that the statement after the label runs next.
    ScrPositionOn(&g_RootContext, g_RootContext.m_nLine - 1);
    MarkReadAlready();
    return true;
  }
  const NamedNode* label = NamedListFind(g_pLabels, t.label);
  if (label == nullptr) {
    ScrStopContext(&g_RootContext, "「 %s 」ラベルは存在しません。", t.label);
    return false;
  }
  ScrPositionOn(&g_RootContext, NodeInt(label));
  ScrIndexLocalLabels(NodeInt(label) + 1);
  ScrSetKeyPart(g_szLabel, t.label);
  g_szSubLabel[0] = '\0';
  return true;
}

const NamedNode* FindLocalLabel(const char* name) {
  const NamedNode* label = NamedListFind(g_pLocalLabels, name);
  if (label == nullptr) ScrStopContext(&g_RootContext, "「 %s 」ラベルは存在しません。", name);
  return label;
}

void DoJp(ScriptContext* ctx, const char* rest) {
  char name[kTokenBufSize];
  if (!LabelArg(ctx, rest, name)) return;
  const NamedNode* label = FindLocalLabel(name);
  if (label == nullptr) return;
  ScrDropMacroContexts();
  ScrPositionOn(&g_RootContext, NodeInt(label));
  ScrSetKeyPart(g_szSubLabel, name);
  // jsb and wh frames above the newest gsb frame are dropped.
  if (NewestFrame("gsb") != nullptr) {
    NamedListPopBackTo(&Frames(), "gsb");
  } else {
    CutToTop();
  }
}

void DoGo(ScriptContext* ctx, const char* rest) {
  JumpTarget t;
  if (!ParseJumpTarget(ctx, rest, &t)) return;
  ScrDropMacroContexts();
  if (!JumpTo(t)) return;
  CutToTop();
}

void DoJsb(ScriptContext* ctx, const char* rest) {
  char name[kTokenBufSize];
  if (!LabelArg(ctx, rest, name)) return;
  const NamedNode* label = FindLocalLabel(name);
  if (label == nullptr) return;
  NamedList* frame = NodeList(NamedListAppend("jsb", &Frames(), '*', nullptr));
  NamedListAppend("jsb", frame, '$', g_szLabel);
  NamedListAppend("jsb", frame, '%', &g_RootContext.m_nLine);
  ScrPositionOn(&g_RootContext, NodeInt(label));
  ScrSetKeyPart(g_szSubLabel, name);
}

void DoGsb(ScriptContext* ctx, const char* rest) {
  JumpTarget t;
  if (!ParseJumpTarget(ctx, rest, &t)) return;
  if (t.sameFile && NamedListFind(g_pLabels, t.label) == nullptr) {
    ScrStopContext(&g_RootContext, "「 %s 」ラベルは存在しません。", t.label);
    return;
  }
  NamedList* frame = NodeList(NamedListAppend("gsb", &Frames(), '*', nullptr));
  NamedListAppend("gsb", frame, '$', g_szScriptFile);
  NamedListAppend("gsb", frame, '$', g_szLabel);
  NamedListAppend("gsb", frame, '%', &g_RootContext.m_nLine);
  NamedListAppend("gsb", frame, '$', g_szSubLabel);
  ScrDropMacroContexts();
  JumpTo(t);
}

void DoRet() {
  NamedNode* frame = NewestFrame("jsb", "gsb");
  if (frame == nullptr) {
    ScrStopContext(&g_RootContext, "^gsb / ^jsb のない ^ret が発行されました。");
    return;
  }
  ScrDropMacroContexts();
  const bool gsb = frame->m_szName[0] == 'g';
  frame = NamedListPopBackTo(&Frames(), frame->m_szName);
  // Items: jsb = label, line; gsb = file, label, line, sub-label.
  const NamedNode* item = NodeList(frame)->m_pHead;
  char file[32] = "", label[32] = "", subLabel[32] = "";
  int32_t line = 0;
  if (gsb) {
    for (int i = 0; item != nullptr; item = item->m_pNext, ++i) {
      if (i == 0) ScrSetKeyPart(file, NodeStr(item));
      if (i == 1) ScrSetKeyPart(label, NodeStr(item));
      if (i == 2) line = NodeInt(item);
      if (i == 3) ScrSetKeyPart(subLabel, NodeStr(item));
    }
  } else if (item != nullptr && item->m_pNext != nullptr) {
    line = NodeInt(item->m_pNext);
  }
  NamedListRemove(frame);
  g_szSubLabel[0] = '\0';
  if (gsb) {
    ScrSetKeyPart(g_szScriptFile, file);
    ScrSetKeyPart(g_szLabel, label);
    ScrSetKeyPart(g_szSubLabel, subLabel);
    ScrLoadFile(file, label);
    MarkReadAlready();
  }
  ScrPositionOn(&g_RootContext, line);
}

// Moves the context to the node found by a skip; false (the context stopped) when the lines
// ended first.
bool SkipTo(ScriptContext* ctx, NamedNode* from, const char* startWord, int stopAtElse) {
  NamedNode* node = from;
  if (!ScrSkipBlock(&node, startWord, stopAtElse)) {
    ScrStopContext(ctx, "^%s に対応する ^%s が見つかりません。", startWord, EndWordOf(startWord));
    return false;
  }
  ScrPositionOnNode(ctx, node);
  return true;
}

// The condition of "^if(" / "^elif(" / "^wh(" statements: after the parenthesis.
int Condition(const char* rest) {
  if (*rest == '(') ++rest;
  return ScrEvalCondition(&rest);
}

void DoIf(ScriptContext* ctx, const char* rest) {
  SetIfSubLabel(ctx->m_nLine);
  if (Condition(rest)) return;
  char word[kTokenBufSize];
  for (NamedNode* node = ctx->m_pLineNode->m_pNext;; node = node->m_pNext) {
    if (node == nullptr) {
      ScrStopContext(ctx, "^if に対応する ^endi が見つかりません。");
      return;
    }
    ScrPositionOnNode(ctx, node);
    SetIfSubLabel(ctx->m_nLine);
    const char* s = NodeStr(node);
    DirectiveWord(s, word);
    if (std::strcmp(word, "endi") == 0 || std::strcmp(word, "else") == 0) return;
    if (std::strcmp(word, "elif") == 0) {
      if (Condition(s + 5)) return;
    } else if (std::strcmp(word, "if") == 0) {
      NamedNode* inner = node->m_pNext;
      if (!ScrSkipBlock(&inner, "if", 0)) {
        ScrStopContext(ctx, "^if に対応する ^endi が見つかりません。");
        return;
      }
      node = inner;
    }
  }
}

// The value of the switch variable, read as the case values are compared with it.
struct SwitchValue {
  bool isString;
  int32_t i;
  char s[kTokenBufSize];
};

bool CaseMatches(const char* rest, const SwitchValue& v) {
  if (*rest != '(') return false;
  const char* p = rest + 1;
  if (v.isString) {
    if (*p != '"') return false;
    ++p;
    char text[kTokenBufSize];
    ScrReadString(&p, text);
    return std::strcmp(text, v.s) == 0;
  }
  char num[kNumberBufSize];
  ScrReadNumber(&p, num);
  return num[0] != '\0' && ParseIntLiteral(num, nullptr) == v.i;
}

void DoSw(ScriptContext* ctx, const char* rest) {
  SetSwSubLabel(ctx->m_nLine);
  if (rest[0] != '(' || (rest[1] != '$' && rest[1] != '%')) return;
  SwitchValue v{};
  v.isString = rest[1] == '$';
  const char* p = rest + 2;
  char name[kTokenBufSize];
  ScrReadToken(&p, name);
  const NamedNode* var = ScrFindVar(ctx, name);
  if (var == nullptr) {
    // Neither a case nor the default can be chosen: the whole switch is passed over.
    ScrMessage(kScrCapDebug, "変数 %s は宣言されていません。", name);
    SkipTo(ctx, ctx->m_pLineNode->m_pNext, "sw", 0);
    return;
  }
  if (v.isString) {
    ScrCopyCut(v.s, sizeof v.s, var->m_cType == '$' ? NodeStr(var) : "");
  } else {
    v.i = NodeInt(var);
  }
  char word[kTokenBufSize];
  for (NamedNode* node = ctx->m_pLineNode->m_pNext;; node = node->m_pNext) {
    if (node == nullptr) {
      ScrStopContext(ctx, "^sw に対応する ^ends が見つかりません。");
      return;
    }
    const char* s = NodeStr(node);
    DirectiveWord(s, word);
    if (std::strcmp(word, "ends") == 0 || std::strcmp(word, "df") == 0 ||
        (std::strcmp(word, "case") == 0 && CaseMatches(s + 5, v))) {
      ScrPositionOnNode(ctx, node);
      return;
    }
    if (std::strcmp(word, "sw") == 0) {
      NamedNode* inner = node->m_pNext;
      if (!ScrSkipBlock(&inner, "sw", 0)) {
        ScrStopContext(ctx, "^sw に対応する ^ends が見つかりません。");
        return;
      }
      node = inner;
    }
  }
}

// The newest "wh" frame with everything above it cut off; null (the context stopped) when the
// stack has none, which would otherwise free the whole call stack.
NamedNode* CutToLoop(ScriptContext* ctx, const char* word) {
  if (NewestFrame("wh") == nullptr) {
    ScrStopContext(ctx, "^wh のない ^%s が発行されました。", word);
    return nullptr;
  }
  return NamedListPopBackTo(&Frames(), "wh");
}

// Re-evaluates the loop's condition from its ^wh statement.
bool LoopHolds(ScriptContext* ctx, int32_t whLine, NamedNode** whNode) {
  char number[16];
  std::snprintf(number, sizeof number, "%d", whLine);
  const NamedList* lines = ScrContextLines(ctx);
  *whNode = lines ? NamedListFind(lines, number) : nullptr;
  if (*whNode == nullptr) return false;
  const char* s = NodeStr(*whNode);
  return std::strlen(s) >= 4 && Condition(s + 3);
}

void DoWh(ScriptContext* ctx, const char* rest) {
  if (Condition(rest)) {
    NamedListAppend("wh", &Frames(), '%', &ctx->m_nLine);
    return;
  }
  SkipTo(ctx, ctx->m_pLineNode->m_pNext, "wh", 0);
}

void DoEndwOrCont(ScriptContext* ctx, bool cont) {
  NamedNode* frame = CutToLoop(ctx, cont ? "cont" : "endw");
  if (frame == nullptr) return;
  NamedNode* whNode = nullptr;
  if (LoopHolds(ctx, NodeInt(frame), &whNode)) {
    ScrPositionOnNode(ctx, whNode);
    return;
  }
  NamedListRemove(frame);
  if (cont) SkipTo(ctx, ctx->m_pLineNode, "wh", 0);
}

void DoBrk(ScriptContext* ctx) {
  NamedNode* frame = CutToLoop(ctx, "brk");
  if (frame == nullptr) return;
  NamedListRemove(frame);
  SkipTo(ctx, ctx->m_pLineNode, "wh", 0);
}

}  // namespace

void ScrCutCallStackToTop() {
  // A stack that lost its bottom gets it again.
  if (NamedListPopBackTo(&Frames(), "top") == nullptr) {
    const int32_t zero = 0;
    NamedListAppend("top", &Frames(), '%', &zero);
  }
}

int ScrSkipBlock(NamedNode** node, const char* startWord, int stopAtElse) {
  const char* endWord = EndWordOf(startWord);
  const bool ifBlock = std::strcmp(startWord, "if") == 0;
  char word[kTokenBufSize];
  // Nested blocks of the same kind are counted rather than walked by recursion, so that a
  // script of deeply nested blocks cannot exhaust the stack; an else or elif of a nested block
  // does not end the walk.
  size_t depth = 0;
  for (NamedNode* n = *node; n != nullptr; n = n->m_pNext) {
    DirectiveWord(NodeStr(n), word);
    if (word[0] == '\0') continue;
    if (endWord && std::strcmp(word, endWord) == 0) {
      if (depth == 0) {
        *node = n;
        return 1;
      }
      --depth;
      continue;
    }
    if (depth == 0 && stopAtElse && ifBlock && (std::strcmp(word, "else") == 0 || std::strcmp(word, "elif") == 0)) {
      *node = n;
      return 1;
    }
    if (std::strcmp(word, startWord) == 0) ++depth;
  }
  *node = nullptr;
  return 0;
}

void ScrExecDirective(ScriptContext* ctx, const char* text) {
  const char* p = text + 1;
  char word[kTokenBufSize];
  ScrReadToken(&p, word);
  switch (FindStringInTable(g_apszDirectives, word)) {
    case DIR_JP: DoJp(ctx, p); break;
    case DIR_GO: DoGo(ctx, p); break;
    case DIR_JSB: DoJsb(ctx, p); break;
    case DIR_GSB: DoGsb(ctx, p); break;
    case DIR_RET: DoRet(); break;
    case DIR_IF: DoIf(ctx, p); break;
    case DIR_ELIF:
    case DIR_ELSE: SkipTo(ctx, ctx->m_pLineNode, "if", 0); break;
    case DIR_ENDI: SetIfSubLabel(ctx->m_nLine); break;
    case DIR_SW: DoSw(ctx, p); break;
    case DIR_CASE:
    case DIR_DF: SkipTo(ctx, ctx->m_pLineNode, "sw", 0); break;
    case DIR_ENDS: SetSwSubLabel(ctx->m_nLine); break;
    case DIR_WH: DoWh(ctx, p); break;
    case DIR_CONT: DoEndwOrCont(ctx, true); break;
    case DIR_BRK: DoBrk(ctx); break;
    case DIR_ENDW: DoEndwOrCont(ctx, false); break;
    case DIR_ENDM:
      // The macro's last item: its context ends and the caller goes on after the call.
      if (ctx != &g_RootContext) ScrEndMacroContext(ctx);
      break;
    default:
      break;  // "for" to "macro" and unknown words do nothing
  }
}
