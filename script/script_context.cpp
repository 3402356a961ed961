/*
 * Holds the root context and the script values shared around it; results go to the head of the
 * root variables and are dropped while that list is empty.
 */
#include "script/script_context.h"

#include <cstdio>

#include "script/script_lists.h"

ScriptContext g_RootContext;
char (&g_szScriptFile)[32] = g_RootContext.m_szFile;
char g_szLabel[32];
char g_szSubLabel[32];
int32_t g_nScriptMode = 0;

namespace {
char s_textBuffer[kTextBufferSize];
}  // namespace
char* const g_pTextBuffer = s_textBuffer;

// Statements are found by decimal name, 12 as "12"; the number is stored even when no node
// matches.
void ScrPositionOn(ScriptContext* ctx, int32_t n) {
  char name[16];
  std::snprintf(name, sizeof name, "%d", n);
  ctx->m_nLine = n;
  ctx->m_pLineNode = NamedListFind(g_pLines, name);
}

NamedNode* ScrReg() { return g_RootContext.m_Vars.m_pHead; }

void ScrSetRegInt(int32_t v) {
  if (NamedNode* reg = ScrReg()) NodeSetInt(reg, v);
}

void ScrSetRegFloat(float v) {
  if (NamedNode* reg = ScrReg()) NodeSetFloat(reg, v);
}

void ScrSetRegString(const char* s) {
  if (NamedNode* reg = ScrReg()) NodeSetString(reg, s);
}
