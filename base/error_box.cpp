/*
 * Shows errors in a modal box, either with a given text or with one built from errno.
 */
#include "base/error_box.h"

#include <cerrno>
#include <cstdio>

#include "base/globals.h"
#include "platform/msgbox.h"
#include "platform/window.h"

void ShowErrorBox(const char* text) {
  // A null or already destroyed main window gives a box without owner.
  plat::HWND owner = plat::IsWindow(g_hWnd) ? g_hWnd : nullptr;
  if (owner) {
    plat::SetForegroundWindow(owner);
    plat::SetFocus(owner);
  }
  plat::MessageBox(owner, text, "ZOR", plat::MB_ICONEXCLAMATION);
}

void ShowLastErrorBox() {
  int code = errno;
  if (code == 0) return;
  char text[64];
  std::snprintf(text, sizeof text, "LastErrorコード No.%d", code);
  ShowErrorBox(text);
}
