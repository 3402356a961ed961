#pragma once
// Opening a web address or a file with the desktop's handler (xdg-open, started directly with
// posix_spawn, never through a shell). Only http and https addresses and files inside the folder
// of the executable are opened; anything else is refused. Headless: the request is logged.
namespace plat {

// True when the request was handed to the desktop (or logged headless).
bool OpenExternal(const char* target);

}  // namespace plat
