// The program's entry point: start-up, the game's main loop when it may run, shutdown in every
// case.
#include "app/app_base.h"
#include "platform/backend.h"
#include "platform/headless/driver.h"
#include "platform/layer.h"
#include "platform/process.h"
#include "screens/screens_install.h"

int main(int argc, char** argv) {
  plat::SelectBackendFromEnvironment();
  plat::SetArgv0(argc > 0 ? argv[0] : nullptr);
  if (!plat::headless::ConfigureFromEnvironment()) return plat::headless::FinishRun(2);
  InstallScreenCalls();
  static int instance;  // the program's instance handle: any address of its own
  int status = ZorMain(&instance, argc, argv);
  plat::ShutdownLayer();
  return plat::headless::FinishRun(status);
}
