/*
 * Formats script messages at whatever length they need and shows them in OK boxes on g_hWnd.
 */
#include "script/scr_message.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "base/globals.h"
#include "platform/msgbox.h"

void ScrMessage(const char* caption, const char* fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  // The measuring pass uses up its argument list, so the second pass needs its own.
  va_list copy;
  va_copy(copy, ap);
  int n = std::vsnprintf(nullptr, 0, fmt, copy);
  va_end(copy);
  std::string text(n > 0 ? static_cast<size_t>(n) : 0, '\0');
  // The +1 lets the terminator land on the string's own NUL; a failed format shows an empty box.
  if (n > 0) std::vsnprintf(text.data(), text.size() + 1, fmt, ap);
  va_end(ap);
  plat::MessageBox(g_hWnd, text.c_str(), caption, plat::MB_OK);
}

void ScrShowText(const char* text, const char* caption) { plat::MessageBox(g_hWnd, text, caption, plat::MB_OK); }
