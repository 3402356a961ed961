// The program's entry point: the subsystems installed, start-up, the game's main loop when it may
// run, shutdown in every case. It is the program's root: the one file that sees every subsystem.
#include "app/app_base.h"
#include "platform/backend.h"
#include "platform/display.h"
#include "platform/gl_probe.h"
#include "platform/headless/driver.h"
#include "platform/layer.h"
#include "platform/process.h"
#include "platform/run_stats.h"
#include "save/save_install.h"
#include "scene/scene_install.h"
#include "screens/screens_install.h"
#include "sound/sound_install.h"

int main(int argc, char** argv) {
  plat::AnswerGlProbe(argc, argv);  // before the instance lock, the window and the sound
  plat::SelectBackendFromEnvironment();
  plat::SetArgv0(argc > 0 ? argv[0] : nullptr);
  bool configured = plat::headless::ConfigureFromEnvironment();
  configured = plat::ConfigureRunStats() && configured;
  if (!configured) return plat::headless::FinishRun(2);
  InstallSceneCalls();
  InstallSoundCalls();
  InstallSavedDataCalls();
  InstallScreenCalls();
  static int instance;  // the program's instance handle: any address of its own
  int status = ZorMain(&instance, argc, argv);
  // Start-up ends the same way whatever stopped it; a missing display is told by the status too,
  // for the terminal or script that started the game.
  if (plat::NoUsableDisplay()) status = 1;
  plat::ShutdownLayer();
  return plat::headless::FinishRun(status);
}
