#include "script/scr_exec.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/error_box.h"
#include "script/command_table.h"
#include "script/read_already.h"
#include "script/scene_calls.h"
#include "script/scr_args.h"
#include "script/scr_exec_internal.h"
#include "script/scr_expr.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/scr_token.h"
#include "script/script_lists.h"

namespace {

// A macro runs in a child context of its own over the macro's body.
struct MacroContext {
  ScriptContext ctx;
  const NamedList* body;
};

// The chain of macro contexts below the root, outermost first.
std::vector<MacroContext*> s_macros;
bool s_rootStopped = false;
ScriptContext* s_running = nullptr;
int s_depth = 0;
// Contexts ended during a statement are freed when the statement is done: from this index of
// s_macros on (none when past the end).
size_t s_dropFrom = static_cast<size_t>(-1);

MacroContext* FindMacro(const ScriptContext* ctx) {
  for (MacroContext* m : s_macros) {
    if (&m->ctx == ctx) return m;
  }
  return nullptr;
}

void DropMacrosFrom(size_t index) {
  if (index >= s_macros.size()) return;
  if (s_depth > 0) {
    if (index < s_dropFrom) s_dropFrom = index;
    return;
  }
  while (s_macros.size() > index) {
    delete s_macros.back();
    s_macros.pop_back();
  }
  if (index == 0) {
    g_RootContext.m_pChild = nullptr;
  } else {
    s_macros[index - 1]->ctx.m_pChild = nullptr;
  }
}

}  // namespace

void ScrEndMacroContext(ScriptContext* ctx) {
  for (size_t i = 0; i < s_macros.size(); ++i) {
    if (&s_macros[i]->ctx == ctx) {
      DropMacrosFrom(i);
      return;
    }
  }
}

namespace {

// The command's text for the variable commands: the rest of the statement after the word.
void CopyRawText(ScriptContext* ctx, const char* rest) {
  ScrCopyCut(g_pTextBuffer, kTextBufferSize, rest);
  ctx->m_pTextPos = g_pTextBuffer;
}

void StartMacro(ScriptContext* ctx, const NamedNode* macro) {
  auto* m = new MacroContext{};
  m->body = NodeList(macro);
  // The child starts before its first item, so that the first item of the body runs.
  m->ctx.m_nLine = 0;
  m->ctx.m_pLineNode = nullptr;
  m->ctx.m_pTextMark = g_pTextBuffer;
  m->ctx.m_pTextPos = g_pTextBuffer;
  ctx->m_pChild = &m->ctx;
  s_macros.push_back(m);
}

void ExecCommand(ScriptContext* ctx, const char* text) {
  const char* p = text;
  char word[40];
  int waits = 0;
  const int id = ScrReadKeyword(&p, word, &waits);
  g_nCommandId = id;
  if (waits) ScrGetCalls().scene->SetNextStatement(0);
  if (id < 0) {
    if (const NamedNode* macro = NamedListFind(g_pMacros, word); macro && macro->m_cType == '*') {
      StartMacro(ctx, macro);
    } else {
      // A word that is neither a keyword nor a macro has no handler.
      ScrMessage(kScrCapDebug, "コマンド %s は定義されていません。", word);
    }
    return;
  }
  if (id < 128) {
    CopyRawText(ctx, p);
  } else {
    ScrParseArgs(g_apArgs, &p, g_anArgType);
  }
  if (ScrCommandHandler handler = g_apfnCommandHandlers[id]) handler();
}

// A variable target of an assignment; the system does not check it, we report a missing one.
NamedNode* FindTarget(const ScriptContext* ctx, const char* name) {
  NamedNode* var = ScrFindVar(ctx, name);
  if (var == nullptr) ScrMessage(kScrCapDebug, "変数 %s は宣言されていません。", name);
  return var;
}

// "$name op" / "%name op": the target's name and the operator's index.
int ReadAssignHead(const char** p, char* name, char* op) {
  ScrReadToken(p, name);
  ScrReadOperator(op, p);
  return FindStringInTable(g_apszOperators, op);
}

void ExecIntAssign(ScriptContext* ctx, const char* text) {
  const char* p = text + 1;
  char name[kTokenBufSize];
  char op[kOperatorBufSize];
  const int k = ReadAssignHead(&p, name, op);
  const int32_t value = EvalAddExpr(&p);
  NamedNode* var = FindTarget(ctx, name);
  if (var == nullptr) return;
  if (var->m_cType != '%') {
    ScrMessage(kScrCapDebug, "変数 %s は整数変数ではありません。", name);
    return;
  }
  const uint32_t a = static_cast<uint32_t>(NodeInt(var));
  const uint32_t b = static_cast<uint32_t>(value);
  int32_t result;
  switch (k) {
    case OP_ADD_ASSIGN: result = static_cast<int32_t>(a + b); break;
    case OP_SUB_ASSIGN: result = static_cast<int32_t>(a - b); break;
    case OP_MUL_ASSIGN: result = static_cast<int32_t>(a * b); break;
    case OP_DIV_ASSIGN: result = ScrDivide(static_cast<int32_t>(a), value); break;
    case OP_MOD_ASSIGN: result = ScrRemainder(static_cast<int32_t>(a), value); break;
    case OP_POW_ASSIGN: result = ScrPower(static_cast<int32_t>(a), value); break;
    case OP_AND_ASSIGN: result = static_cast<int32_t>(a & b); break;
    case OP_OR_ASSIGN: result = static_cast<int32_t>(a | b); break;
    case OP_XOR_ASSIGN: result = static_cast<int32_t>(a ^ b); break;
    case OP_NOT_ASSIGN: result = static_cast<int32_t>(~b); break;
    case OP_ASSIGN: result = value; break;
    case OP_EQ: case OP_NE: case OP_LE: case OP_GE: case OP_LT: case OP_GT: {
      char msg[64];
      std::snprintf(msg, sizeof msg, "不正なオペレータ【%s】が指定されています。", op);
      ShowErrorBox(msg);
      return;
    }
    default:
      return;
  }
  NodeSetInt(var, result);
}

// The text a bare name contributes to a string assignment: named constants are integers, so it
// is the constant's decimal text.
void AppendConstant(const char* name, std::string* out) {
  const NamedNode* c = NamedListFind(g_pConstants, name);
  if (c == nullptr) {
    ScrMessage(kScrCapDebug, "名前付き定数 %s は定義されていません。", name);
    return;
  }
  *out += std::to_string(NodeInt(c));
}

void ExecStringAssign(ScriptContext* ctx, const char* text) {
  // The operands are bounded as the system's 64 KB work buffers bound them.
  constexpr size_t kOperandMax = 65535;
  const char* p = text + 1;
  char name[kTokenBufSize];
  char op[kOperatorBufSize];
  const int k = ReadAssignHead(&p, name, op);
  std::string joined;
  // The operands never grow past the bound: a long list of long variables would otherwise
  // build gigabytes only to cut them. The cut at a character is made once, at the end.
  auto join = [&joined](const char* s) {
    if (joined.size() > kOperandMax) return;
    joined.append(s, strnlen(s, kOperandMax + 1 - joined.size()));
  };
  char item[kTokenBufSize];
  while (*p != '\0') {
    if (*p == '$') {
      ++p;
      ScrReadToken(&p, item);
      const NamedNode* var = ScrFindVar(ctx, item);
      if (var == nullptr) {
        ScrMessage(kScrCapDebug, "変数 %s は宣言されていません。", item);
      } else if (var->m_cType == '$') {
        join(NodeStr(var));
      }
    } else if (*p == '"') {
      ++p;
      join(ScrReadString(&p, item));
    } else {
      const char* before = p;
      ScrReadToken(&p, item);
      if (p == before) break;  // nothing an item can begin with
      std::string constant;
      AppendConstant(item, &constant);
      join(constant.c_str());
    }
    if (*p != '+') break;
    ++p;
  }
  NamedNode* var = FindTarget(ctx, name);
  if (var == nullptr) return;
  if (var->m_cType != '$') {
    ScrMessage(kScrCapDebug, "変数 %s は文字列変数ではありません。", name);
    return;
  }
  std::string value;
  if (k == OP_ADD_ASSIGN) {
    value = NodeStr(var);
    value += joined;
  } else if (k == OP_ASSIGN) {
    value = joined;
  } else {
    return;
  }
  if (value.size() > kOperandMax) {
    char cut[kOperandMax + 1];
    ScrCopyCut(cut, sizeof cut, value.c_str());
    value = cut;
  }
  NodeSetString(var, value.c_str());
}

void ExecLabel(const char* text) {
  if (text[1] == ':') return;  // a block label: execution runs on into the block
  ScrSetKeyPart(g_szSubLabel, text + 1);
}

// The advance before every statement; false at the end of the context's lines.
bool Advance(ScriptContext* ctx) {
  ctx->m_nLine += 1;
  if (ctx->m_pLineNode != nullptr) {
    ctx->m_pLineNode = ctx->m_pLineNode->m_pNext;
  } else {
    ScrPositionContext(ctx, ctx->m_nLine);
  }
  return ctx->m_pLineNode != nullptr;
}

void Dispatch(ScriptContext* ctx, const char* text) {
  const unsigned char c = static_cast<unsigned char>(text[0]);
  if (IsSjisLead(c) || c == '\\' || c == '[' || c == '@') {
    ScrExecText(ctx, text);
  } else if (c == '\0') {
    ScrExecEmpty(ctx);
  } else if (c == '$') {
    ExecStringAssign(ctx, text);
  } else if (c == '%') {
    ExecIntAssign(ctx, text);
  } else if (c == '/') {
    ScrExecChoice(ctx, text);
  } else if (c == ':') {
    ExecLabel(text);
  } else if (c == '^') {
    ScrExecDirective(ctx, text);
  } else if (ScrIsAsciiLetter(static_cast<char>(c)) || ScrIsDigit(static_cast<char>(c)) || c == '_') {
    ExecCommand(ctx, text);
  }
  // "!" (the float counterpart of the assignments) and anything else: nothing.
}

}  // namespace

void ScrExecStatement(ScriptContext* ctx) {
  ScrSceneCalls* scene = ScrGetCalls().scene;
  if (ScrContextStopped(ctx)) {
    scene->SetNextStatement(0);
    return;
  }
  scene->SetNextStatement(1);
  if (!Advance(ctx)) {
    if (ctx == &g_RootContext) {
      ScrStopContext(ctx, "「 %s 」スクリプトの終わりを越えて実行しようとしました。", g_szScriptFile);
    } else {
      ScrEndMacroContext(ctx);  // a body without "^endm" ends with its last item
    }
    return;
  }
  ctx->m_pTextPos = g_pTextBuffer;
  if (scene->LogLineEmpty()) ctx->m_pTextMark = g_pTextBuffer;
  MarkReadAlready();

  ScriptContext* outer = s_running;
  s_running = ctx;
  ++s_depth;
  // The statement is copied: a load or a macro end during it may free its node.
  std::string text = NodeStr(ctx->m_pLineNode);
  Dispatch(ctx, text.c_str());
  --s_depth;
  s_running = outer;
  if (s_depth == 0 && s_dropFrom != static_cast<size_t>(-1)) {
    const size_t from = s_dropFrom;
    s_dropFrom = static_cast<size_t>(-1);
    DropMacrosFrom(from);
  }
}

ScriptContext* ScrRunningContext() { return s_running ? s_running : &g_RootContext; }

ScriptContext* ScrInnermostContext() {
  ScriptContext* ctx = &g_RootContext;
  while (ctx->m_pChild != nullptr) ctx = ctx->m_pChild;
  return ctx;
}

bool ScrContextStopped(const ScriptContext* ctx) { return ctx == &g_RootContext && s_rootStopped; }

void ScrStopContext(ScriptContext* ctx, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  char text[1024];
  std::vsnprintf(text, sizeof text, fmt, ap);
  va_end(ap);
  std::string shown = std::string(text) + "\n        スクリプトの実行を終了します。";
  ScrShowText(shown.c_str(), kScrCapDebug);
  ScrGetCalls().scene->SetNextStatement(0);
  if (ctx == &g_RootContext) {
    s_rootStopped = true;
    ScrDropMacroContexts();
  } else {
    ScrEndMacroContext(ctx);
  }
}

void ScrDropMacroContexts() { DropMacrosFrom(0); }

void ScrRestartContexts() {
  ScrDropMacroContexts();
  s_rootStopped = false;
}

bool ScrPositionContext(ScriptContext* ctx, int32_t n) {
  if (ctx == &g_RootContext) {
    ScrPositionOn(ctx, n);
    return ctx->m_pLineNode != nullptr;
  }
  ctx->m_nLine = n;
  char number[16];
  std::snprintf(number, sizeof number, "%d", n);
  const NamedList* lines = ScrContextLines(ctx);
  ctx->m_pLineNode = lines ? NamedListFind(lines, number) : nullptr;
  return ctx->m_pLineNode != nullptr;
}

void ScrPositionOnNode(ScriptContext* ctx, NamedNode* node) {
  ctx->m_pLineNode = node;
  ctx->m_nLine = static_cast<int32_t>(std::strtol(node->m_szName, nullptr, 10));
}

const NamedList* ScrContextLines(const ScriptContext* ctx) {
  if (ctx == &g_RootContext) return g_pLines;
  const MacroContext* m = FindMacro(ctx);
  return m ? m->body : nullptr;
}

NamedNode* ScrFindVar(const ScriptContext* ctx, const char* name) {
  if (ctx != &g_RootContext) {
    if (NamedNode* v = NamedListFind(&ctx->m_Vars, name)) return v;
  }
  return NamedListFind(&g_RootContext.m_Vars, name);
}

const char* ScrStringVar(const ScriptContext* ctx, const char* name) {
  const NamedNode* v = ScrFindVar(ctx, name);
  return v && v->m_cType == '$' ? NodeStr(v) : nullptr;
}

const char* ScrReadTextVarName(const char* p, char* name) {
  size_t n = 0;
  while (*p != '\0' && !IsSjisLead(static_cast<unsigned char>(*p)) && *p != '\\' && *p != '@' && *p != '[' &&
         *p != ']') {
    if (n < kTokenBufSize - 1) name[n++] = *p;
    ++p;
  }
  name[n] = '\0';
  return p;
}

void ScrSetKeyPart(char* part, const char* value) { ScrCopyCut(part, 32, value); }

namespace {
// Anything that runs statements links this file, so the handlers are in place before the first.
const bool s_handlersInstalled = (ScrInstallCommandHandlers(), true);
}  // namespace
