#pragma once
// Modal message boxes. Captions and texts are CP932. OK and OK/Cancel boxes, with an exclamation
// icon or none. Returns IDOK or IDCANCEL. A box asked from a thread other than the main thread is
// handed to the main thread and answers IDOK at once.
#include "platform/win32.h"

namespace plat {

int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

}  // namespace plat
