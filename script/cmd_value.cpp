// The value commands: max, min, num, str and rand leave their result in "reg".
#include <cstdint>
#include <cstdio>

#include "base/program_clock.h"
#include "gfx/zor_rand.h"
#include "script/commands.h"
#include "script/named_node.h"
#include "script/scr_args.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/scr_token.h"
#include "script/script_context.h"
#include "script/sjis_width.h"

namespace {

// The index of the largest (or smallest) argument; on equal values the first one wins.
void Extreme(bool largest) {
  int best = 0;
  for (int i = 1; i < kArgCount && g_anArgType[i] != 0; ++i) {
    const int32_t v = ScrArgInt(i);
    const int32_t b = ScrArgInt(best);
    if (largest ? v > b : v < b) best = i;
  }
  NodeSetInt(ScrReg(), best);
}

}  // namespace

void Cmd_max() { Extreme(true); }
void Cmd_min() { Extreme(false); }

void Cmd_num() {
  const char* text = g_anArgType[0] == '$' ? ScrArgStr(0) : "０";
  char half[kArgBufSize];
  if (IsSjisLead(static_cast<unsigned char>(text[0]))) {
    ToHalfWidth(text, half, sizeof half);
    text = half;
  }
  NodeSetInt(ScrReg(), ParseIntLiteral(text, nullptr));
}

void Cmd_str() {
  char text[64];
  switch (g_anArgType[0]) {
    case '!': FloatToText(ScrArgFloat(0), text, sizeof text); break;
    case '%': std::snprintf(text, sizeof text, "%d", ScrArgInt(0)); break;
    default: std::snprintf(text, sizeof text, "0"); break;
  }
  char full[2 * sizeof text];
  ToFullWidth(text, full, sizeof full);
  NodeSetString(ScrReg(), full);
}

void Cmd_rand() {
  if (g_anArgType[0] != '%') {
    ScrMessage(kScrCapDebug, "randコマンドの引数が不正です。");
    return;
  }
  const int32_t n = ScrArgInt(0);
  if (n == 0) return;  // no number is below 0: "reg" stays as it is
  ZorSrand(ZorClock());
  NodeSetInt(ScrReg(), ZorRand() % n);
}
