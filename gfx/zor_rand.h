#pragma once
// The program's random generator, with the sequence of the Windows C runtime's rand/srand:
// x := x * 214013 + 2531011 (32-bit), result (x >> 16) & 0x7FFF. One state for the whole process,
// shared by the smear transitions, the script's rand and the blinking of animated sprites.
// The state starts at 1, as the runtime's does before the first srand.
#include <cstdint>

void ZorSrand(uint32_t seed);
int ZorRand();
