#pragma once
// The status screen's five gauges: the script variables they are named after, their rows of the
// button table and where each of the first three glows.
#include <cstdint>
#include <string>

struct StigmaGauge {
  const char* pszName;  // "iTisk": "iTisk_prm", "iTisk_prm_o", "iTisk_01" .. "iTisk_05"
  int nFirstRow;        // the row of state 0 in g_StigmaButtons
  int nStates;
  int nGlowX, nGlowY;   // gauges 1 to 3 only
};
extern const StigmaGauge g_StigmaGauges[5];

// An integer variable of the script's root context; 0 when it is missing or not an integer.
int32_t ReadStigmaVar(const std::string& name);
