#include "script/scr_load.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "base/globals.h"
#include "platform/cp932.h"
#include "script/command_table.h"
#include "script/named_node.h"
#include "script/scr_message.h"
#include "script/scr_reader.h"
#include "script/scr_sjis.h"
#include "script/script_context.h"
#include "script/script_lists.h"

const char g_szDefaultScript[23] = "::START\r\n^ret\r\n::END\r\n";

namespace {

constexpr const char* kMacroCaption = "マクロ名設定エラー";

char s_statement[kStatementBufSize];
char s_bodyStatement[kStatementBufSize];
// Macros defined by the load in progress: a second definition in the same load is reported,
// one known from an earlier load of the same file (a reload) is read silently.
NamedList s_definedThisLoad;
// The file being loaded, and the file that defined each macro of g_pMacros: a definition of a
// known name in any other file is reported as a second one in the same file is.
std::string s_loadingFile;
std::map<std::string, std::string> s_macroFiles;

bool DefinedByAnotherFile(const char* name) {
  auto it = s_macroFiles.find(name);
  return it != s_macroFiles.end() && plat::CompareNoCase(it->second.c_str(), s_loadingFile.c_str()) != 0;
}

bool StartsWith(const char* s, const char* prefix) { return std::strncmp(s, prefix, std::strlen(prefix)) == 0; }

// Consumes a body without keeping it.
void SkipBody(const char** pos) {
  while (ScrReadNextStatement(s_bodyStatement, pos)) {
    if (StartsWith(s_bodyStatement, "^endm")) break;
  }
}

// A statement "^macro(\"NAME\")": the name runs from the ninth byte to the first double quote
// or closing parenthesis. Without the "(\"" the definition is refused and its body is read as
// ordinary statements.
void DefineFromStatement(const char* stmt, const char** pos) {
  if (stmt[6] != '(' || stmt[7] != '"') {
    ScrMessage(kMacroCaption, "マクロ定義 %s の書式が不正です。^macro(\"名前\") と書いてください。", stmt);
    return;
  }
  const char* name = stmt + 8;
  size_t n = std::strcspn(name, "\")");
  char cut[kNodeNameMax + 1];
  ScrCopyCut(cut, sizeof cut, name, n);
  ScrDefineMacro(cut, pos);
}

void IndexText(const char* text) {
  NamedListFree(g_pLines);
  NamedListFree(g_pLabels);
  NamedListFree(g_pLocalLabels);
  NamedListFree(&s_definedThisLoad);
  const char* p = text;
  int32_t n = 1;
  char number[16];
  // The end of the text counts as "::END".
  while (ScrReadNextStatement(s_statement, &p)) {
    if (StartsWith(s_statement, "^macro")) {
      DefineFromStatement(s_statement, &p);  // macro definitions take no numbers
      continue;
    }
    std::snprintf(number, sizeof number, "%d", n);
    NamedListAppend(number, g_pLines, '$', s_statement);
    if (s_statement[0] == ':' && s_statement[1] == ':') NamedListAppend(s_statement + 2, g_pLabels, '%', &n);
    if (std::strcmp(s_statement, "::END") == 0) break;
    ++n;
  }
  NamedListFree(&s_definedThisLoad);
}

}  // namespace

size_t ScrUseDefaultScript() {
  uint8_t* buf = g_WorkBufB.Reserve(sizeof g_szDefaultScript);
  std::memcpy(buf, g_szDefaultScript, sizeof g_szDefaultScript);
  return sizeof g_szDefaultScript - 1;
}

void ScrDefineMacro(const char* name, const char** pos) {
  char resolved[kNodeNameMax + 1];
  if (name[0] == '$') {
    // The name is the value of a string variable. The system does not check that it exists;
    // a missing one refuses the definition.
    const NamedNode* var = NamedListFind(&g_RootContext.m_Vars, name + 1);
    if (!var || var->m_cType != '$') {
      ScrMessage(kMacroCaption, "マクロ名を与える文字列変数 %s は宣言されていません。", name + 1);
      return;
    }
    ScrCopyCut(resolved, sizeof resolved, NodeStr(var));
    name = resolved;
  }
  if (FindStringInTable(g_apszCommandNames, name) >= 0) {
    ScrMessage(kMacroCaption, "マクロ名にキーワード %s は使用できません。", name);
    return;
  }
  if (NamedListFind(g_pMacros, name)) {
    // Reloading a file (every ^ret from a ^gsb, a game load, the return to the title) meets
    // its macros again: the known body is read and dropped, so that it takes no statement
    // numbers and every later statement keeps its number. The first definition stays.
    if (NamedListFind(&s_definedThisLoad, name) || DefinedByAnotherFile(name)) {
      ScrMessage(kMacroCaption, "マクロ名 %s は既に使用されています。", name);
    }
    SkipBody(pos);
    return;
  }
  NamedListAppend(name, &s_definedThisLoad, '%', nullptr);
  s_macroFiles[name] = s_loadingFile;
  NamedList* body = NodeList(NamedListAppend(name, g_pMacros, '*', nullptr));
  char number[16];
  int i = 1;
  while (ScrReadNextStatement(s_bodyStatement, pos)) {
    std::snprintf(number, sizeof number, "%d", i++);
    NamedListAppend(number, body, '$', s_bodyStatement);
    if (StartsWith(s_bodyStatement, "^endm")) break;
  }
}

void ScrIndexLocalLabels(int32_t line) {
  NamedListFree(g_pLocalLabels);
  char number[16];
  std::snprintf(number, sizeof number, "%d", line);
  int32_t n = line;
  for (const NamedNode* node = NamedListFind(g_pLines, number); node && n < 65536; node = node->m_pNext, ++n) {
    const char* s = NodeStr(node);
    if (s[0] != ':') continue;
    if (s[1] == ':') break;
    NamedListAppend(s + 1, g_pLocalLabels, '%', &n);
  }
}

int ScrLoadText(size_t len, const char* file, const char* label) {
  if (!label) label = "START";
  reinterpret_cast<char*>(g_WorkBufB.data())[len] = '\0';
  s_loadingFile = file ? file : "";
  IndexText(reinterpret_cast<const char*>(g_WorkBufB.data()));
  const NamedNode* found = NamedListFind(g_pLabels, label);
  if (!found) {
    ScrMessage(kScrCapError, "「 %s 」ラベルは存在しません。\n「 %s 」ファイルを無効化します。", label, file);
    ScrUseDefaultScript();
    IndexText(reinterpret_cast<const char*>(g_WorkBufB.data()));
    found = NamedListFind(g_pLabels, "START");
  }
  int32_t line = NodeInt(found) + 1;
  ScrPositionOn(&g_RootContext, line);
  ScrIndexLocalLabels(line);
  return 1;
}

int ScrLoadFile(const char* file, const char* label) {
  size_t len = 0;
  int found = ScrReadSource(file, &len);
  if (found == 0) ScrMessage(kScrCapError, "「 %s 」スクリプトファイルは存在しません。", file);
  if (found != 1) len = ScrUseDefaultScript();
  return ScrLoadText(len, file, label);
}
