#pragma once
// The command keyword table and the handler table, both indexed by the command id 0..254.
// Ids without a command hold the keyword "dummy" (the word "dummy" finds id 17).
#include <cstdint>

constexpr int kCommandCount = 255;
using ScrCommandHandler = void (*)();

// 255 keywords, then an empty entry that ends the table.
extern const char* const g_apszCommandNames[kCommandCount + 1];
// A null entry is a command whose handler is not built; the executor then does nothing.
extern ScrCommandHandler g_apfnCommandHandlers[kCommandCount];

// The id of the command being executed (-1 when the word is no keyword).
extern int32_t g_nCommandId;

// Reads a command word (at most 32 letters, digits and "_") at *pos into word (33 bytes) and
// returns its id or -1. *waits (when given) becomes 1 for the commands after which the executor
// stops running statements. The screen-change words set the game object's flags (below) as
// soon as they are read, before their arguments are parsed.
int ScrReadKeyword(const char** pos, char* word, int* waits);

// The game object's m_bScreenChanging and m_nFadeOut, which ScrReadKeyword sets; the game
// object points these at its members. Null targets are skipped.
void ScrSetScreenFlagTargets(int* screenChanging, int* fadeOut);
