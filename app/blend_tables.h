#pragma once
// The look-up tables that turn every per-pixel blend into table reads: the fade table and the
// blend table (embedded in the game object, the blend table right behind the fade table, so that
// a screen reaches the blend slice for alpha a at 65,536 x (a + 1) bytes after the fade table),
// and the process-wide alpha table.
#include <cstdint>

// [a][x] = x * (a + 1) / 256.
void BuildFadeTable(uint8_t (*fade)[256]);
// The 16 MB blend table follows the fade table: [a][s][d] = min(255, fade[a][s] + fade[255 - a][d]).
void BuildBlendTable(uint8_t (*fade)[256]);

// 256 row pointers to rows of 256 bytes: [a][b] = a * b / 255 (truncated). Null until made.
extern uint8_t** g_ppAlphaTable;
// Allocates the rows and the row table from the private heap and fills them.
void MakeAlphaTable();
// Fills the rows of g_ppAlphaTable (they must exist).
void BuildAlphaTable();
// Frees the rows and the row table; does nothing when the table was never made.
void FreeAlphaTable();
