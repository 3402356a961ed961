#include "script/scr_expr.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "script/named_node.h"
#include "script/scr_message.h"
#include "script/scr_token.h"
#include "script/script_context.h"

namespace {

// A variable of an expression or a condition. The system does not check that it exists; we
// report a missing one and use 0 (or the empty string) so that the statement goes on.
const NamedNode* FindVar(char prefix, const char* name) {
  const NamedNode* v = NamedListFind(&g_RootContext.m_Vars, name);
  if (!v) ScrMessage(kScrCapDebug, "式中の変数%c%sは宣言されていません。", prefix, name);
  return v;
}

uint32_t U(int32_t v) { return static_cast<uint32_t>(v); }
int32_t S(uint32_t v) { return static_cast<int32_t>(v); }

}  // namespace

int32_t ScrTruncFloat(double f) {
  if (std::isnan(f)) return 0;
  if (f >= 2147483647.0) return INT_MAX;
  if (f <= -2147483648.0) return INT_MIN;
  return static_cast<int32_t>(f);
}

int32_t ScrDivide(int32_t a, int32_t b) {
  if (b == 0) {
    ScrMessage("ゼロ除算エラー", "式の記述に誤りがあります。正しい値は返りません。");
    return 1;
  }
  if (a == INT_MIN && b == -1) return INT_MIN;
  return a / b;
}

int32_t ScrRemainder(int32_t a, int32_t b) {
  if (b == 0) {
    ScrMessage("ゼロ除算エラー", "式の記述に誤りがあります。正しい値は返りません。");
    return 0;
  }
  if (b == -1) return 0;
  return a % b;
}

int32_t ScrPower(int32_t a, int32_t b) {
  double base = a;
  int64_t e = b;
  bool reciprocal = e < 0;
  if (reciprocal) e = -e;
  double r = 1.0;
  while (e > 0) {
    if (e & 1) r *= base;
    base *= base;
    e >>= 1;
  }
  if (reciprocal) r = 1.0 / r;
  return ScrTruncFloat(r);
}

int32_t EvalAddExpr(const char** pos) {
  int32_t v = EvalMulExpr(pos);
  for (;;) {
    char op = **pos;
    if (op != '+' && op != '-' && op != '&' && op != '|' && op != '^') return v;
    ++*pos;
    int32_t r = EvalMulExpr(pos);
    switch (op) {
      case '+': v = S(U(v) + U(r)); break;
      case '-': v = S(U(v) - U(r)); break;
      case '&': v &= r; break;
      case '|': v |= r; break;
      default: v ^= r; break;
    }
  }
}

int32_t EvalMulExpr(const char** pos) {
  int32_t v = EvalPrimaryExpr(pos);
  for (;;) {
    char op = **pos;
    if (op != '*' && op != '/' && op != '%' && op != '`') return v;
    ++*pos;
    int32_t r = EvalPrimaryExpr(pos);
    switch (op) {
      case '*': v = S(U(v) * U(r)); break;
      case '/': v = ScrDivide(v, r); break;
      case '%': v = ScrRemainder(v, r); break;
      default: v = ScrPower(v, r); break;
    }
  }
}

int32_t EvalPrimaryExpr(const char** pos) {
  const char* p = *pos;
  int32_t v = 0;
  if (*p == '(') {
    ++p;
    v = EvalAddExpr(&p);
    if (*p != ')') ScrMessage("文法エラー", "閉じカッコが見つかりません。");
    if (*p != '\0') ++p;  // the character in the parenthesis' place is passed, never the end
  } else if (*p == '%' || *p == '!') {
    char prefix = *p++;
    char name[kTokenBufSize];
    ScrReadToken(&p, name);
    const NamedNode* var = FindVar(prefix, name);
    // The variable's 4 value bytes are read as the prefix says, whatever its own type.
    v = prefix == '%' ? NodeInt(var) : ScrTruncFloat(NodeFloat(var));
  } else {
    // A number text; any other factor (a string variable, a name, an empty place) reads as an
    // empty number and counts 0.
    char num[kNumberBufSize];
    ScrReadNumber(&p, num);
    v = ParseIntLiteral(num, nullptr);
  }
  *pos = p;
  return v;
}

namespace {

struct NumOperand {
  bool isFloat;
  int32_t i;
  float f;
};

NumOperand ReadNumOperand(const char** pos) {
  const char* p = *pos;
  NumOperand o{false, 0, 0.0f};
  if (*p == '%' || *p == '!') {
    char prefix = *p++;
    char name[kTokenBufSize];
    ScrReadToken(&p, name);
    const NamedNode* var = FindVar(prefix, name);
    if (prefix == '%') {
      o.i = NodeInt(var);
    } else {
      o.isFloat = true;
      o.f = NodeFloat(var);
    }
  } else {
    char num[kNumberBufSize];
    ScrReadNumber(&p, num);
    if (FindDot(num) >= 0) {
      o.isFloat = true;
      o.f = ParseFloatLiteral(num, nullptr);
    } else {
      o.i = ParseIntLiteral(num, nullptr);
    }
  }
  *pos = p;
  return o;
}

// A string operand: $name or a quoted literal; anything else is the empty string.
void ReadStrOperand(const char** pos, char* out) {
  const char* p = *pos;
  out[0] = '\0';
  if (*p == '$') {
    ++p;
    char name[kTokenBufSize];
    ScrReadToken(&p, name);
    if (const NamedNode* var = FindVar('$', name)) {
      // Integer and float blocks are 8 zero-filled bytes, so reading one as text is bounded.
      size_t n = strnlen(NodeStr(var), var->m_nValueSize);
      if (n > kTokenBufSize - 1) n = kTokenBufSize - 1;
      std::memcpy(out, NodeStr(var), n);
      out[n] = '\0';
    }
  } else if (*p == '"') {
    ++p;
    ScrReadString(&p, out);
  }
  *pos = p;
}

template <typename T>
int Compare(int op, T a, T b) {
  switch (op) {
    case OP_EQ: return a == b;
    case OP_NE: return a != b;
    case OP_LE: return a <= b;
    case OP_GE: return a >= b;
    case OP_LT: return a < b;
    default: return a > b;
  }
}

}  // namespace

int ScrEvalCondition(const char** pos) {
  char op[kOperatorBufSize];
  if (**pos == '$' || **pos == '"') {
    char left[kTokenBufSize], right[kTokenBufSize];
    ReadStrOperand(pos, left);
    ScrReadOperator(op, pos);
    ReadStrOperand(pos, right);
    int k = FindStringInTable(g_apszOperators, op);
    // strcmp compares the bytes as unsigned values; a prefix counts as smaller.
    int c = std::strcmp(left, right);
    switch (k) {
      case OP_EQ: return c == 0;
      case OP_NE: return c != 0;
      case OP_LT: return c < 0;
      case OP_GT: return c > 0;
      default:
        ScrMessage(kScrCapDebug, "文字列の関係演算に使えない演算子が使用されています。");
        return 0;
    }
  }
  NumOperand a = ReadNumOperand(pos);
  ScrReadOperator(op, pos);
  NumOperand b = ReadNumOperand(pos);
  int k = FindStringInTable(g_apszOperators, op);
  if (k < OP_EQ || k > OP_GT) {
    ScrMessage(kScrCapDebug, "数値の関係演算に使えない演算子が使用されています。");
    return 0;
  }
  if (!a.isFloat && !b.isFloat) return Compare(k, a.i, b.i);
  float fa = a.isFloat ? a.f : static_cast<float>(a.i);
  float fb = b.isFloat ? b.f : static_cast<float>(b.i);
  return Compare(k, fa, fb);
}
