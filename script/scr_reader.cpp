#include "script/scr_reader.h"

#include <cstring>

#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/script_context.h"

namespace {

// The statement being written. A statement that outgrows the buffer is cut there and the
// rest of it is read and dropped, so that the file's structure stays as it is.
struct StatementOut {
  char* buf;
  size_t n = 0;
  bool full = false;

  void Put(const char* p, size_t len) {
    if (full || n + len > kStatementBufSize - 1) {
      full = true;
      return;
    }
    std::memcpy(buf + n, p, len);
    n += len;
  }
  void Put(char c) { Put(&c, 1); }
  const char* Text() {
    buf[n] = '\0';
    return buf;
  }
};

void PassLineEnd(const char** pos) {
  if (ScrIsLineEnd(*pos)) *pos += 2;
}

bool IsLineBreakByte(char c) { return c == '\0' || c == '\r' || c == '\n'; }

void ReadCommand(StatementOut& out, const char** pos) {
  const char* p = *pos;
  while (*p != '\0' && !ScrIsLineEnd(p)) {
    if (*p == '#') {
      ScrSkipToEol(&p);
      break;
    }
    if (ScrIsBlank(*p)) {
      ++p;
      continue;
    }
    size_t len = ScrCharLen(p);
    out.Put(p, len);
    p += len;
  }
  PassLineEnd(&p);
  *pos = p;
}

void ReadChoice(StatementOut& out, const char** pos) {
  const char* p = *pos;
  out.Put(*p++);  // the opening "/"
  while (*p != '\0') {
    if (ScrIsLineEnd(p)) {
      p += 2;
    } else if (ScrIsBlank(*p)) {
      ++p;
    } else if (*p == '#') {
      ScrSkipToEol(&p);
    } else if (*p == '/') {
      if (p[1] == '/') {
        out.Put("//", 2);
        p += 2;
        ScrSkipToEol(&p);
        PassLineEnd(&p);
        break;
      }
      out.Put(*p++);
    } else {
      // Items are read two bytes at a time, so single-byte characters cannot be carried
      // through: they are dropped.
      size_t len = ScrCharLen(p);
      if (len == 2) out.Put(p, 2);
      p += len;
    }
  }
  *pos = p;
}

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

void ReadText(StatementOut& out, const char** pos) {
  const char* p = *pos;
  bool joinAlways = false;  // from a name display on, lines join whatever the script mode
  for (;;) {
    char c = *p;
    if (c == '\0') break;
    if (ScrIsLineEnd(p)) {
      if (g_nScriptMode == 2 && !joinAlways) {
        p += 2;
        break;
      }
      const char* next = p + 2;
      if (IsSjisLead(static_cast<unsigned char>(*next)) || *next == '@') {
        out.Put("\\n", 2);
        p = next;
        continue;
      }
      p += 2;
      break;
    }
    if (IsSjisLead(static_cast<unsigned char>(c))) {
      size_t len = ScrCharLen(p);
      out.Put(p, len);
      p += len;
      continue;
    }
    if (ScrIsBlank(c)) {
      ++p;
      continue;
    }
    if (c == '#') {
      ScrSkipToEol(&p);
      PassLineEnd(&p);
      break;
    }
    if (c == '[') {
      out.Put(*p++);
      while (!IsLineBreakByte(*p) && *p != ']') {
        size_t len = ScrCharLen(p);
        out.Put(p, len);
        p += len;
      }
      if (*p != ']') {
        // The name display is cut by the line end: both messages, and the statement ends with
        // its line.
        ScrMessage(kScrCapDebug, "名前表示指定が不正です。");
        ScrShowText(out.Text(), "表示文字列が不正です。");
        PassLineEnd(&p);
        break;
      }
      out.Put(*p++);
      joinAlways = true;
      ScrSkipBlanks(&p);
      if (ScrIsLineEnd(p)) {
        p += 2;
      } else if (*p == '#') {
        ScrSkipToEol(&p);
        PassLineEnd(&p);
      } else if (*p != '\0' && !ScrIsDoubleByte(p)) {
        ScrMessage(kScrCapDebug, "名前表示指定が不正です。");
      }
      continue;
    }
    if (c == '\\' || c == '@') {
      char e = p[1];
      char le = Lower(e);
      if (le == 'i' || le == 'n' || le == 'p' || le == 'f' || ScrIsDigit(e)) {
        out.Put(p, 2);
        p += 2;
        continue;
      }
      if (le == 'c' || le == 's') {
        // A colour or voice parameter (\c) or a variable name (\s) follows. It is copied as it
        // is, blanks and "#" included: only a lead byte, "\", "@", "[" or the line end ends it.
        out.Put(p, 2);
        p += 2;
        while (*p != '\0' && !IsSjisLead(static_cast<unsigned char>(*p)) && *p != '\\' && *p != '@' &&
               *p != '[' && !ScrIsLineEnd(p)) {
          out.Put(*p++);
        }
        if (le == 'c' && ScrIsLineEnd(p)) p += 2;  // \c goes on on the next line
        continue;
      }
      if (le == 'h' || le == 't' || le == 'v') {
        // Accepted and dropped: nothing gives them a meaning, and the executor would end the
        // text at an escape it does not know.
        p += 2;
        continue;
      }
      ScrShowText(out.Text(), "表示文字列が不正です");
      ScrSkipToEol(&p);
      break;
    }
    out.Put(*p++);
    ScrShowText(out.Text(), "表示文字列が不正です。");
    break;
  }
  *pos = p;
}

}  // namespace

void ScrSkipToEol(const char** pos) {
  const char* p = *pos;
  while (*p != '\0' && !ScrIsLineEnd(p)) ++p;
  *pos = p;
}

void ScrSkipBlanks(const char** pos) {
  const char* p = *pos;
  while (ScrIsBlank(*p)) ++p;
  *pos = p;
}

bool ScrReadNextStatement(char* out, const char** pos) {
  const char* p = *pos;
  out[0] = '\0';
  for (;;) {
    ScrSkipBlanks(&p);
    if (*p == '\0') {
      *pos = p;
      return false;
    }
    if (*p != '#') break;
    ScrSkipToEol(&p);  // a comment line takes no statement number
    PassLineEnd(&p);
  }
  StatementOut so{out};
  unsigned char c = static_cast<unsigned char>(*p);
  if (ScrIsLineEnd(p)) {
    p += 2;
  } else if (IsSjisLead(c) || c == '[' || c == '\\' || c == '@') {
    ReadText(so, &p);
  } else if (ScrIsDigit(c) || ScrIsAsciiLetter(c) || c == '_' || c == '^' || c == ':' || c == '$' || c == '%' ||
             c == '!') {
    ReadCommand(so, &p);
  } else if (c == '/') {
    ReadChoice(so, &p);
  } else {
    // An ignored line: an empty statement now, and another for its line end.
    ScrSkipToEol(&p);
  }
  so.Text();
  *pos = p;
  return true;
}

char* ScrReadStatement(char* out, const char** pos) {
  ScrReadNextStatement(out, pos);
  return out;
}
