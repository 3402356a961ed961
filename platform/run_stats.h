#pragma once
// What a run costs, for measuring the program from outside: the back ends count every
// presentation of a window's changed pixels, and with ZOR_STATS=<file> the counts are written
// there at the run's end (and whenever the process gets SIGUSR1, for a run that is measured while
// it goes on), one "name value" line each: "presents <n>" and "ms <since the start>" (virtual
// milliseconds on the headless back end, real ones on SDL).
#include <cstdint>

namespace plat {

// A window's changed pixels were presented (any thread).
void CountPresent();
int64_t PresentsCounted();
void ResetPresentsCounted();

// Reads ZOR_STATS and starts the clock of "ms"; false after a line on stderr naming the variable
// when the file cannot be written.
bool ConfigureRunStats();
// Writes the file now; nothing without ZOR_STATS.
void WriteRunStats();

}  // namespace plat
