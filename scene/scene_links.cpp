#include "scene/scene_links.h"

namespace {
void NoAnimate() {}
void NoWindow(int, MessageWindow*, int) {}
void NoText(MessageWindow*) {}
void NoRestore(int, int, int, int, uint8_t*, int, int) {}
void NoEffect(int, const int32_t*) {}
int WeatherOff() { return 0; }
void NoWeather(int, int, int) {}
void NoWeatherState(int) {}
void NoStep() {}
void NoWeatherUpdate(CBuffer*, int) {}
int NoLipSync(const GrpImage*, int, uint32_t) { return 0; }

SceneLinks Defaults() {
  return {NoAnimate, NoWindow,   NoText, NoRestore, NoEffect,        WeatherOff,
          NoWeather, NoWeatherState, NoStep, NoStep, NoWeatherUpdate, NoLipSync};
}
}  // namespace

SceneLinks g_SceneLinks = Defaults();

void ResetSceneLinks() { g_SceneLinks = Defaults(); }
