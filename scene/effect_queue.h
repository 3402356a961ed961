#pragma once
// The effect queue: every timed change of the picture (a sprite that moves, a transition, a fade,
// the end of a text page, the text output itself) is one record. Record 0 is the running effect;
// the runners advance it at each 33-ms animation step and pop it when it is done. Only the
// parallel sprite moves (EFC_MOVE_*) are ever placed in records 1 to 7.
#include <cstdint>

struct EffectRecord {
  int32_t code;   // 0: empty
  int32_t p[8];   // p[0] is the first parameter; their meaning depends on the code
};

constexpr int kEffectQueueSize = 8;
extern EffectRecord g_EffectQueue[kEffectQueueSize];

// Effect codes.
constexpr int32_t EFC_NONE = 0;
constexpr int32_t EFC_PAGE_END = 1;         // end of a text page (p1: window)
constexpr int32_t EFC_PAGE_END_QUIET = 2;   // the same without presentation
constexpr int32_t EFC_CUT = 5;              // instant update (0, 0, 1280, 720)
constexpr int32_t EFC_CROSSFADE = 6;        // p5 ms, p6 start
constexpr int32_t EFC_MASK = 7;             // rule mask g_pMaskPicture; p5 ms, p6 start
constexpr int32_t EFC_WIPE_FIRST = 9;       // 9..16: frame-counted wipes, p5 period in pixels
constexpr int32_t EFC_WIPE_LAST = 16;
constexpr int32_t EFC_TIMED_FIRST = 17;     // 17..37: timed transitions, p5 ms, p6 start
constexpr int32_t EFC_TIMED_LAST = 37;
constexpr int32_t EFC_SPRITE_FIRST = 39;    // 39..64: sprite effects of `ef` (p1 sprite)
constexpr int32_t EFC_SPRITE_LAST = 64;
constexpr int32_t EFC_PARALLEL_FIRST = 65;  // 65..67: the head of the parallel moves, p1 ms, p2 start
constexpr int32_t EFC_PARALLEL_LAST = 67;
constexpr int32_t EFC_MOVE_FIRST = 68;      // 68..70: one parallel move (records 1..7)
constexpr int32_t EFC_MOVE_LAST = 70;
constexpr int32_t EFC_BLACK_OUT = 71;       // bout, bin, wout, win: p1 ms, p2 start
constexpr int32_t EFC_BLACK_IN = 72;
constexpr int32_t EFC_WHITE_OUT = 73;
constexpr int32_t EFC_WHITE_IN = 74;
constexpr int32_t EFC_TEXT = 75;            // text output (p1: window), run by the typewriter
constexpr int32_t EFC_GAUGE = 76;           // ggon with a duration: no runner
constexpr int32_t EFC_AFTER_LOAD = 80;      // the post-load cross-fade: p5 500, p6 start, p7 pending, p8 text flag

// Every record's code and parameters become 0.
void ClearEffectQueue();
// The same; what the parallel-move runner calls when its moves end.
void ResetEffectQueue();
// The whole queue becomes this one effect: record 0 := the record, the codes of 1..7 := 0.
void SetEffect(int32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0,
               int32_t p6 = 0, int32_t p7 = 0, int32_t p8 = 0);
// A code below EFC_MOVE_FIRST replaces record 0 (records 1..7 untouched); a parallel move goes
// into the first empty record of 1..7, and is dropped when all seven are in use (returns 0).
int AddEffect(int32_t code, int32_t p1 = 0, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0, int32_t p5 = 0);
// Records 1..7 move down one place (record 1 becomes the head); record 7 becomes empty.
void PopEffect();

inline int32_t HeadEffectCode() { return g_EffectQueue[0].code; }
