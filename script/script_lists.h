#pragma once
// The process-wide named-value lists of the interpreter. Each name is the address of its list.
#include "script/named_node.h"

extern NamedList* const g_pLines;        // '$' statements of the loaded file, named "1", "2", ...
extern NamedList* const g_pLabels;       // '%' block labels ("::NAME") -> statement number
extern NamedList* const g_pLocalLabels;  // '%' local labels (":NAME") of the block being run
extern NamedList* const g_pMacros;       // '*' macros; items '$' "1", "2", ... (kept across loads)
extern NamedList* const g_pConstants;    // '%' named constants
extern NamedList* const g_pGlobalVars;   // '%', '$', '!' global variables (save\global.dat)
extern NamedList* const g_pReadAlready;  // '%' read-already marks
extern NamedList* const g_pBacklog;      // '@' backlog entries
