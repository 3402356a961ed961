#pragma once
// Integer expressions and conditions over the root context's variables.
#include <cstdint>

// Two binary levels, each left to right: "+", "-", "&", "|", "^" over terms of "*", "/", "%" and
// the grave accent (power) over factors: "(" expression ")", %name, !name (truncated) or a
// number text read as an integer. Arithmetic wraps at 32 bits. *pos is left after the expression.
int32_t EvalAddExpr(const char** pos);
int32_t EvalMulExpr(const char** pos);
int32_t EvalPrimaryExpr(const char** pos);

// The arithmetic the expressions and the %-assignments share. A zero divisor shows the
// division message (caption "ゼロ除算エラー") and gives 1 for the quotient, 0 for the remainder;
// INT_MIN / -1 gives INT_MIN and INT_MIN % -1 gives 0.
int32_t ScrDivide(int32_t a, int32_t b);
int32_t ScrRemainder(int32_t a, int32_t b);
// a (as a double) raised to the integer b by repeated squaring, truncated toward zero;
// results beyond the 32-bit range saturate, and a result that is not a number gives 0.
int32_t ScrPower(int32_t a, int32_t b);
// A float truncated toward zero, saturating likewise.
int32_t ScrTruncFloat(double f);

// left operator right: a string comparison when the left operand begins with "$" or a double
// quote, else numeric. 1 when it holds, 0 otherwise (also after an operator that cannot be used).
int ScrEvalCondition(const char** pos);
