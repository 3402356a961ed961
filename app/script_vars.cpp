/*
 * Finds script variables by exact name and checks their type mark; reads choose between two lists,
 * writes reach the root context alone.
 */
#include "app/script_vars.h"

#include "script/named_node.h"
#include "script/script_context.h"
#include "script/script_lists.h"

const char* GetScriptVariable(const char* name, int global, int32_t* out) {
  if (out) *out = 0;
  if (!name) return nullptr;
  const NamedNode* node = NamedListFind(global == 1 ? g_pGlobalVars : &g_RootContext.m_Vars, name);
  if (!node) return nullptr;
  // Text returns here with out still 0, so a caller never gets both text and a number.
  if (node->m_cType == '$') return NodeStr(node);
  if (node->m_cType == '%' && out) *out = NodeInt(node);
  return nullptr;
}

int SetScriptIntVariable(const char* name, int32_t value) {
  if (!name) return 0;
  NamedNode* node = NamedListFind(&g_RootContext.m_Vars, name);
  if (!node || node->m_cType != '%') return 0;
  NodeSetInt(node, value);
  return 1;
}
