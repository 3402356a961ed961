/*
 * Turns the parenthesised argument list of a script command into fixed buffers with a type code
 * for each, which the command handlers then read back. ExecCommand parses just before it calls the
 * handler, so the slots hold one command's arguments at a time and the next parse overwrites them.
 * Numbers are kept as raw 4-byte copies and strings as text in the same buffers, so the accessors
 * neither convert a value nor check its type code.
 */
#include "script/scr_args.h"

#include <cstring>

#include "script/named_node.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/scr_token.h"
#include "script/script_context.h"
#include "script/script_lists.h"

namespace {
char s_argStore[kArgCount][kArgBufSize];
}  // namespace

char* const g_apArgs[kArgCount] = {s_argStore[0], s_argStore[1], s_argStore[2], s_argStore[3], s_argStore[4],
                                   s_argStore[5], s_argStore[6], s_argStore[7], s_argStore[8], s_argStore[9]};
uint32_t g_anArgType[kArgCount];

namespace {

void StoreBits(char* slot, uint32_t bits) { std::memcpy(slot, &bits, 4); }

// Copies a node's value into a slot by the node's own type; false for a type with no value.
bool StoreNodeValue(char* slot, const NamedNode* node) {
  switch (node->m_cType) {
    case '%':
    case '!':
      std::memcpy(slot, node->m_pValue, 4);
      return true;
    case '$':
      ScrCopyCut(slot, kArgBufSize, NodeStr(node));
      return true;
    default:
      return false;
  }
}

void PassRest(const char** pos) { *pos += std::strlen(*pos); }

}  // namespace

void ScrParseArgs(char* const* args, const char** pos, uint32_t* types) {
  // Clearing comes before the test for a list, so a command without one sees no values of the
  // previous command; four zero bytes also read as an empty string.
  for (int i = 0; i < kArgCount; ++i) {
    StoreBits(args[i], 0);
    types[i] = 0;
  }
  const char* p = *pos;
  if (*p != '(') return;
  ++p;
  int slot = 0;
  while (*p != ')') {
    if (slot >= kArgCount) {
      if (*p != '\0') ScrMessage(kScrCapDebug, "パラメータが多すぎます。以降のパラメータは捨てられます。");
      PassRest(&p);
      break;
    }
    char* value = args[slot];
    char c = *p;
    if (c == '$' || c == '%' || c == '!') {
      ++p;
      char name[kTokenBufSize];
      ScrReadToken(&p, name);
      // Set before the lookup, so an undeclared variable still takes up its slot with value 0 and
      // later arguments keep their positions.
      types[slot] = static_cast<unsigned char>(c);
      const NamedNode* var = NamedListFind(&g_RootContext.m_Vars, name);
      if (!var) {
        ScrMessage(kScrCapDebug, "引数リスト中の変数%c%sは宣言されていません。", c, name);
      } else if (!StoreNodeValue(value, var)) {
        ScrMessage(kScrCapDebug, "引数リスト中の変数%c%sの型が不正です。", c, name);
      }
    } else if (c == '"' || c == '\'') {
      ++p;
      ScrReadString(&p, value);
      types[slot] = '$';
    } else if (ScrIsDigit(c) || c == '-' || c == '~') {
      bool neg = false;
      if (c == '-') {
        neg = true;
        ++p;
      }
      char num[kNumberBufSize];
      ScrReadNumber(&p, num);
      if (FindDot(num) >= 0) {
        float f = ParseFloatLiteral(num, nullptr);
        if (neg) f = -f;
        std::memcpy(value, &f, 4);
        types[slot] = '!';
      } else {
        uint32_t v = static_cast<uint32_t>(ParseIntLiteral(num, nullptr));
        // Unsigned negation wraps without undefined behaviour: 5 becomes 0xFFFFFFFB, which
        // ScrArgInt reads as -5.
        if (neg) v = 0u - v;
        StoreBits(value, v);
        types[slot] = '%';
      }
    } else {
      // A failed constant leaves its slot absent (type 0), which also ends the list for the
      // command; the system gives such a slot no type.
      char name[kTokenBufSize];
      ScrReadToken(&p, name);
      const NamedNode* k = NamedListFind(g_pConstants, name);
      if (!k) {
        ScrMessage(kScrCapDebug, "名前付き定数 %s は定義されていません。", name);
        PassRest(&p);
        break;
      }
      if (!StoreNodeValue(value, k)) {
        ScrMessage(kScrCapDebug, "名前付き定数 %s の値が不正です。", name);
        PassRest(&p);
        break;
      }
      types[slot] = static_cast<unsigned char>(k->m_cType);
    }
    ++slot;
    if (*p == ',') ++p;
  }
  // After PassRest p rests on the terminating NUL, so this test also keeps the position from
  // moving past the end.
  if (*p == ')') ++p;
  *pos = p;
}

int32_t ScrArgInt(int i) {
  int32_t v;
  // Copying avoids the alignment and aliasing trouble of reading a char buffer through an int32_t
  // pointer.
  std::memcpy(&v, g_apArgs[i], 4);
  return v;
}

float ScrArgFloat(int i) {
  float v;
  std::memcpy(&v, g_apArgs[i], 4);
  return v;
}

const char* ScrArgStr(int i) { return g_apArgs[i]; }
