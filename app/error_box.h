#pragma once
// The common error box: caption "ZOR", exclamation icon, owned by the main window once it exists.
void ShowErrorBox(const char* text);
