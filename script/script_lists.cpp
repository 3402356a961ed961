/*
 * Defines the interpreter's shared lists as file-local objects behind constant pointers: other
 * code can change a list's contents but cannot point its name elsewhere.
 */
#include "script/script_lists.h"

namespace {
NamedList s_lines, s_labels, s_localLabels, s_macros, s_constants, s_globalVars, s_readAlready, s_backlog;
}  // namespace

NamedList* const g_pLines = &s_lines;
NamedList* const g_pLabels = &s_labels;
NamedList* const g_pLocalLabels = &s_localLabels;
NamedList* const g_pMacros = &s_macros;
NamedList* const g_pConstants = &s_constants;
NamedList* const g_pGlobalVars = &s_globalVars;
NamedList* const g_pReadAlready = &s_readAlready;
NamedList* const g_pBacklog = &s_backlog;
