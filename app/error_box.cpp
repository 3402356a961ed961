/*
 * Shows a modal message box, holding the caller until it closes.
 */
#include "app/error_box.h"

#include "app/globals.h"
#include "platform/msgbox.h"

void ShowErrorBox(const char* text) { plat::MessageBox(g_hWnd, text, "ZOR", plat::MB_ICONEXCLAMATION); }
