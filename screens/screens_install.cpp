#include "screens/screens_install.h"

void InstallScreenCalls() {}
