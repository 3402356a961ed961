// The variable commands (ids below 128): they read the rest of their statement as raw text at
// the running context's text position.
#include "script/cmd_vars.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "script/commands.h"
#include "script/named_node.h"
#include "script/scene_calls.h"
#include "script/scr_args.h"
#include "script/scr_exec.h"
#include "script/scr_exec_internal.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/scr_token.h"
#include "script/script_lists.h"

namespace {

constexpr const char* kDebugCaption = "debugコマンド実行";

// Variables, constants and containers share the root context's one list, so a name can clash
// across all three and commands run from a macro context see the same variables.
NamedList* RootVars() { return &g_RootContext.m_Vars; }

// The raw text of the command being executed. Macro contexts have their own text position.
const char* CommandText() { return ScrRunningContext()->m_pTextPos; }

// The kinds of container and their texts.
struct ContainerKind {
  const char* item;        // the name of its items
  const char* redeclared;  // "... %s が再宣言されました。"
  const char* undeclared;  // "... %s が宣言されていません。"
  const char* empty;       // our report of an empty container
};
constexpr ContainerKind kQueue = {"que", "キュー変数 %s が再宣言されました。", "キュー変数 %s が宣言されていません。",
                                  "キュー変数 %s は空です。"};
constexpr ContainerKind kStack = {"stack", "スタック変数 %s が再宣言されました。", "スタック変数 %s が宣言されていません。",
                                  "スタック変数 %s は空です。"};
constexpr ContainerKind kPool = {"pool", "プール変数 %s が再宣言されました。", "", ""};

// Fills the shared argument slots that ScrArgStr and AppendArgItem read, so it must run before
// them. p is a local copy: the context's text position does not move.
void ParseArgsOfText() {
  const char* p = CommandText();
  ScrParseArgs(g_apArgs, &p, g_anArgType);
}

// Appends argument slot i as an item of a container.
void AppendArgItem(NamedList* list, const char* name, int i) {
  // Integers and floats share one path: the slot's 4 value bytes are copied as they are and the
  // type character tells them apart. Any other type is stored as a string.
  switch (g_anArgType[i]) {
    case '%':
    case '!': {
      uint32_t bits;
      std::memcpy(&bits, g_apArgs[i], 4);
      NamedListAppend(name, list, static_cast<char>(g_anArgType[i]), &bits);
      break;
    }
    default:
      NamedListAppend(name, list, '$', ScrArgStr(i));
      break;
  }
}

// Creates a container of type '*' in the variable list with argument 1 as its first item. A name
// already in use, even by a plain variable, is reported and left as it was. For que with the
// arguments q and 5, q becomes a '*' node whose list holds one '%' item of value 5.
void Declare(const ContainerKind& kind) {
  ParseArgsOfText();
  const char* name = ScrArgStr(0);
  if (NamedListFind(RootVars(), name) != nullptr) {
    ScrMessage(kScrCapDebug, kind.redeclared, name);
    return;
  }
  if (g_anArgType[1] == 0) return;  // without a first value nothing is created
  NamedNode* container = NamedListAppend(name, RootVars(), '*', nullptr);
  AppendArgItem(NodeList(container), kind.item, 1);
}

// The container named by argument 0; the system checks neither the kind of the variable nor
// whether the container holds anything, so those are reported here and change nothing.
NamedList* FindContainer(const ContainerKind& kind) {
  const char* name = ScrArgStr(0);
  NamedNode* var = NamedListFind(RootVars(), name);
  if (var == nullptr) {
    ScrMessage(kScrCapDebug, kind.undeclared, name);
    return nullptr;
  }
  if (var->m_cType != '*') {
    ScrMessage(kScrCapDebug, "変数 %s はキュー、スタック、プール変数ではありません。", name);
    return nullptr;
  }
  return NodeList(var);
}

void Add(const ContainerKind& kind) {
  ParseArgsOfText();
  NamedList* list = FindContainer(kind);
  if (list == nullptr) return;
  // The items share one name and are told apart by their order alone. On an empty queue, enque of
  // 1 and 2 makes deque return 1; push of 1 and 2 makes pop return 2.
  for (int i = 1; i < kArgCount && g_anArgType[i] != 0; ++i) AppendArgItem(list, kind.item, i);
}

void Take(const ContainerKind& kind, bool first) {
  ParseArgsOfText();
  NamedList* list = FindContainer(kind);
  if (list == nullptr) return;
  NamedNode* item = first ? list->m_pHead : list->m_pTail;
  if (item == nullptr) {
    ScrMessage(kScrCapDebug, kind.empty, ScrArgStr(0));
    return;
  }
  NamedNode* reg = ScrReg();
  if (item->m_cType == '$') {
    NodeSetString(reg, NodeStr(item));
  } else {
    uint32_t bits;
    std::memcpy(&bits, item->m_pValue, 4);
    NodeSetBits(reg, item->m_cType, bits);
  }
  // Comes last because the value is read from the item itself. The container stays declared when
  // its last item goes, so the next take finds no item and reports that.
  NamedListRemove(item);
}

void SkipBlanks(const char** p) {
  while (ScrIsBlank(**p)) ++*p;
}

}  // namespace

// Shows a message only while the root integer variable dbg is not 0. The character after "(" picks
// the source: a type prefix for a variable, a quote for a text, anything else for a number.
void Cmd_debug() {
  const char* p = CommandText();
  const NamedNode* dbg = NamedListFind(RootVars(), "dbg");
  if (dbg == nullptr || dbg->m_cType != '%' || NodeInt(dbg) == 0 || *p != '(') return;
  ++p;
  char text[1024];
  char name[kTokenBufSize];
  const char c = *p;
  if (c == '%' || c == '$' || c == '!') {
    ++p;
    ScrReadToken(&p, name);
    // The prefix only marks a variable; the stored type picks the wording, so "$n" for an integer
    // n of 3 still prints an integer, 3.
    const NamedNode* var = NamedListFind(RootVars(), name);
    if (var == nullptr) {
      std::snprintf(text, sizeof text, "変数 %s は宣言されていません。", name);
    } else if (var->m_cType == '$') {
      std::snprintf(text, sizeof text, "文字列変数 %s の値は %s です。", name, NodeStr(var));
    } else if (var->m_cType == '%') {
      std::snprintf(text, sizeof text, "整数変数 %s の値は %d です。", name, NodeInt(var));
    } else if (var->m_cType == '!') {
      std::snprintf(text, sizeof text, "実数変数 %s の値は %f です。", name, static_cast<double>(NodeFloat(var)));
    } else {
      std::snprintf(text, sizeof text, "%s は表示できません。", name);
    }
  } else if (c == '"') {
    ++p;
    ScrReadString(&p, text);
  } else {
    char num[kNumberBufSize];
    ScrReadNumber(&p, num);
    std::snprintf(text, sizeof text, "%d", ParseIntLiteral(num, nullptr));
  }
  ScrShowText(text, kDebugCaption);
}

// The value decides the type of the constant: a quote makes a string, a dot in the number makes a
// float, and otherwise it is an integer. 1.5 is stored as '!' and 15 as '%'.
void Cmd_def() {
  const char* p = CommandText();
  char name[kTokenBufSize];
  ScrReadToken(&p, name);
  if (NamedListFind(RootVars(), name) != nullptr) {
    ScrMessage(kScrCapDebug, "定数 %s が再宣言されているか、同じ名前の変数が存在します。", name);
    return;
  }
  if (*p == '"') {
    ++p;
    char text[kTokenBufSize];
    ScrReadString(&p, text);
    NamedListAppend(name, RootVars(), '$', text);
    return;
  }
  char num[kNumberBufSize];
  ScrReadNumber(&p, num);
  if (FindDot(num) >= 0) {
    const float f = ParseFloatLiteral(num, nullptr);
    NamedListAppend(name, RootVars(), '!', &f);
  } else {
    const int32_t v = ParseIntLiteral(num, nullptr);
    NamedListAppend(name, RootVars(), '%', &v);
  }
}

void Cmd_var() {
  const char* p = CommandText();
  char name[kTokenBufSize];
  // Each pass takes at least the prefix character, so the loop reaches the end of the text.
  // "%a,$b" makes a the integer 0 and b an empty string. A wrong prefix is reported and creates
  // nothing, and the next entry is still read.
  while (*p != '\0') {
    const char prefix = *p++;
    ScrReadToken(&p, name);
    if (NamedListFind(RootVars(), name) != nullptr) ScrMessage(kScrCapDebug, "変数 %s が再宣言されました。", name);
    const int32_t zero = 0;
    const float fzero = 0.0f;
    switch (prefix) {
      case '%': NamedListAppend(name, RootVars(), '%', &zero); break;
      case '$': NamedListAppend(name, RootVars(), '$', ""); break;
      case '!': NamedListAppend(name, RootVars(), '!', &fzero); break;
      default: ScrMessage(kScrCapDebug, "変数%sの宣言に不正な識別子が使用されています。", name); break;
    }
    if (*p == ',') ++p;
  }
}

void Cmd_array() { ParseArgsOfText(); }

void Cmd_que() { Declare(kQueue); }
void Cmd_stack() { Declare(kStack); }
void Cmd_pool() { Declare(kPool); }
void Cmd_enque() { Add(kQueue); }
void Cmd_push() { Add(kStack); }
void Cmd_deque() { Take(kQueue, true); }
void Cmd_pop() { Take(kStack, false); }

void Cmd_global() {
  const char* p = CommandText();
  if (*p != '\0') ++p;  // the "("
  DeclareGlobalVar(p);
}

void DeclareGlobalVar(const char* text) {
  const char* p = text;
  SkipBlanks(&p);
  const char* start = p;
  const char prefix = *p;
  char name[kTokenBufSize];
  if (prefix != '%' && prefix != '$' && prefix != '!') {
    ScrReadToken(&p, name);
    if (name[0] == '\0') ScrCopyCut(name, sizeof name, start, 1);
    ScrMessage(kScrCapDebug, "グローバル変数%sの宣言に型識別子がありません。", name);
    return;
  }
  ++p;
  ScrReadToken(&p, name);
  SkipBlanks(&p);
  // These defaults are the value when only a name is given: "%n)" creates n as 0, and sets an
  // existing integer n back to 0.
  uint32_t bits = 0;
  char str[kTokenBufSize] = "";
  if (*p == ',') {
    ++p;
    SkipBlanks(&p);
    char src[kTokenBufSize];
    if (prefix == '$') {
      if (*p == '$') {
        ++p;
        ScrReadToken(&p, src);
        const NamedNode* var = NamedListFind(RootVars(), src);
        if (var == nullptr) {
          ScrMessage(kScrCapDebug, "globalコマンドの引数変数が存在しません。");
        } else {
          ScrCopyCut(str, sizeof str, NodeStr(var));
        }
      } else if (*p == '"') {
        ++p;
        ScrReadString(&p, str);
      }
    } else if (*p == '%') {
      ++p;
      ScrReadToken(&p, src);
      const NamedNode* var = NamedListFind(RootVars(), src);
      if (var == nullptr) {
        ScrMessage(kScrCapDebug, "globalコマンドの引数変数が存在しません。");
      } else if (var->m_pValue != nullptr) {
        std::memcpy(&bits, var->m_pValue, 4);  // the 4 value bytes, unchanged
      }
    } else {
      char num[kNumberBufSize];
      ScrReadNumber(&p, num);
      // Both types are carried on as raw 32 bits: "%n,5" gives 5 and "!n,1.5" gives 0x3FC00000.
      if (prefix == '%') {
        bits = static_cast<uint32_t>(ParseIntLiteral(num, nullptr));
      } else {
        const float f = ParseFloatLiteral(num, nullptr);
        std::memcpy(&bits, &f, 4);
      }
    }
  } else if (*p != ')') {
    return;  // anything else after the name: nothing happens
  }

  NamedNode* reg = ScrReg();
  NamedNode* global = NamedListFind(g_pGlobalVars, name);
  // The test is on the bits, so an integer -1 is a query while a float -1.0, 0xBF800000, is
  // stored. This function never stores the all-ones pattern as a number, which keeps the -1
  // returned for a missing global distinct from the numbers it stores.
  if (prefix != '$' && bits == 0xFFFFFFFFu) {
    // A query: nothing is stored or saved.
    if (global != nullptr) {
      uint32_t value = 0;
      if (global->m_pValue != nullptr) std::memcpy(&value, global->m_pValue, 4);
      NodeSetBits(reg, prefix, value);
    } else {
      NodeSetInt(reg, -1);
    }
    return;
  }
  if (global == nullptr) {
    if (prefix == '$') {
      NamedListAppend(name, g_pGlobalVars, '$', str);
    } else {
      NamedListAppend(name, g_pGlobalVars, prefix, &bits);
    }
    NodeSetInt(reg, -1);
  } else {
    // The old value must reach "reg" before the global is overwritten below. With n at 5, "%n,7"
    // leaves 5 in "reg" and 7 in n.
    if (global->m_cType == '$') {
      NodeSetString(reg, NodeStr(global));
    } else {
      uint32_t old = 0;
      if (global->m_pValue != nullptr) std::memcpy(&old, global->m_pValue, 4);
      NodeSetBits(reg, global->m_cType == '!' ? '!' : '%', old);
    }
    if (prefix == '$') {
      NodeSetString(global, str);
    } else {
      // An integer or float global keeps its type; any other takes the declared one.
      const char type = (global->m_cType == '%' || global->m_cType == '!') ? global->m_cType : prefix;
      NodeSetBits(global, type, bits);
    }
  }
  // Reached only after a store: the query and the refused forms have already returned, so they
  // cause no write.
  ScrGetCalls().save->SaveGlobalVars();
}
