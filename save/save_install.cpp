#include "save/save_install.h"

void InstallSavedDataCalls() {}
