#pragma once
// The common error box: caption "ZOR", exclamation icon, owned by the main window once it exists
// (which is then brought to the foreground and given the focus).
void ShowErrorBox(const char* text);
// "LastErrorコード No.%d" with the code of the last failed system call (errno here), when there
// is one; nothing otherwise.
void ShowLastErrorBox();
