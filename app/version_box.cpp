/*
 * Shows a modal dialog and brackets it with the caller's flag: DialogBoxParam returns only after
 * VersionDlgProc has called EndDialog, so the flag, if given, covers just that time.
 */
#include "app/version_box.h"

#include "script/cmd_system.h"

void ShowVersionDialog(plat::HWND owner, int* noAutoMinimize) {
  if (noAutoMinimize) *noAutoMinimize = 1;
  plat::DialogBoxParam(nullptr, 151, owner, VersionDlgProc, 0);
  if (noAutoMinimize) *noAutoMinimize = 0;
}

plat::INT_PTR VersionDlgProc(plat::HWND dlg, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM) {
  switch (msg) {
    case plat::WM_INITDIALOG:
      plat::SetDlgItemText(dlg, 1011, g_szTitle);
      // Non-zero leaves the initial keyboard focus to the dialog manager.
      return 1;
    case plat::WM_COMMAND: {
      plat::WORD id = plat::LOWORD(wParam);
      if (id == 1001 || id == plat::IDCANCEL) {
        plat::EndDialog(dlg, id);
        return 1;
      }
      break;
    }
  }
  return 0;
}
