// One statement (the input up to its first NUL) through the command-word reader, the argument
// list, the integer expression and the condition readers, from its start and from after its
// first character. No reader may leave the statement.
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "script/builtin_vars.h"
#include "script/command_table.h"
#include "script/named_node.h"
#include "script/scr_args.h"
#include "script/scr_expr.h"
#include "script/scr_reader.h"
#include "script/script_context.h"

namespace {

void Check(const char* p, const std::string& s) {
  if (p < s.c_str() || p > s.c_str() + s.size()) std::abort();
}

void RunReaders(const std::string& s, size_t from) {
  const char* p = s.c_str() + from;
  ScrParseArgs(g_apArgs, &p, g_anArgType);
  Check(p, s);
  p = s.c_str() + from;
  EvalAddExpr(&p);
  Check(p, s);
  p = s.c_str() + from;
  ScrEvalCondition(&p);
  Check(p, s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = [] {
    plat::SelectBackend(plat::BackendKind::kHeadless);
    ScrFreeLists();
    ScrCreateBuiltins();
    int32_t two = 2, min = INT_MIN;
    float f = 1.5f;
    NamedListAppend("i", &g_RootContext.m_Vars, '%', &two);
    NamedListAppend("m", &g_RootContext.m_Vars, '%', &min);
    NamedListAppend("s", &g_RootContext.m_Vars, '$', "abc");
    NamedListAppend("e", &g_RootContext.m_Vars, '$', "");
    NamedListAppend("f", &g_RootContext.m_Vars, '!', &f);
    NamedListAppend("q", &g_RootContext.m_Vars, '*', nullptr);
    return true;
  }();
  (void)ready;
  std::string s(reinterpret_cast<const char*>(data), size);
  s = s.substr(0, s.find('\0'));
  if (s.size() > kStatementBufSize - 1) s.resize(kStatementBufSize - 1);
  RunReaders(s, 0);
  if (!s.empty()) RunReaders(s, 1);
  const char* p = s.c_str();
  char word[33];
  int waits = 0;
  ScrReadKeyword(&p, word, &waits);
  Check(p, s);
  ScrParseArgs(g_apArgs, &p, g_anArgType);
  Check(p, s);
  plat::headless::ClearBoxes();
  return 0;
}
