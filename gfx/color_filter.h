#pragma once
// The eight in-place colour filters over the first w x h pixels of a 32-bit buffer (alpha kept),
// and the choice of filter by its number. y is the grey value (77 R + 151 G + 28 B) >> 8.
// With the buffer's MMX flag set they take a vector path that computes the same pixels.
#include "gfx/CBuffer.h"

// The scene's colour filter: 0 off; 1 to 8 the filters below (any other value is mono). Written
// by the `mono` command, reset at the return to the title and kept in game saves. The scene owns
// it; it is defined beside the filters until the scene subsystem takes it over.
extern int g_nColorFilter;

void PixFilterMono(CBuffer* buf, int w, int h);
void PixFilterSepia(CBuffer* buf, int w, int h);
void PixFilterWarm(CBuffer* buf, int w, int h);
void PixFilterCold(CBuffer* buf, int w, int h);
void PixFilterNegative(CBuffer* buf, int w, int h);
void PixFilterMagenta(CBuffer* buf, int w, int h);
void PixFilterGreen(CBuffer* buf, int w, int h);
void PixFilterRed(CBuffer* buf, int w, int h);

using PixFilterFn = void (*)(CBuffer*, int, int);
// The kernel of filter number f: 2 sepia, 3 warm, 4 cold, 5 negative, 6 magenta, 7 green, 8 red,
// 1 and any other value mono.
PixFilterFn PixColorFilterFor(int f);
// Runs filter f over the w x h pixels of a 32-bit picture (the pixels of a true-colour sprite
// viewed as a buffer); the sprite-level ApplyColorFilter dispatches its picture kinds to this.
void PixApplyColorFilter(CBuffer* buf, int w, int h, int f);
