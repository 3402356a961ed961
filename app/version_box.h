#pragma once
// The version box (dialog 151): the current window title, "Ver.1.00", our notice and OK; Return
// and Esc close it. It blocks the main loop while it is open.
#include "platform/dialog.h"
#include "platform/win32.h"

// Runs the box modally over the owner. noAutoMinimize (the application object's flag) is 1
// while it is open, so that losing the foreground meanwhile does not leave full screen.
void ShowVersionDialog(plat::HWND owner, int* noAutoMinimize);
plat::INT_PTR VersionDlgProc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam);
