/*
 * Fills g_SceneLinks with working defaults, so that callers can use a member without testing it
 * for null. The weather entries forward to g_cWeather and read it at each call; the others do
 * nothing or return 0. ResetSceneLinks assigns the whole table again, dropping whatever the parts
 * had installed.
 */
#include "scene/scene_links.h"

#include "scene/CWeather.h"

namespace {
void NoAnimate() {}
void NoWindow(int, MessageWindow*, int) {}
void NoText(MessageWindow*) {}
void NoRestore(int, int, int, int, uint8_t*, int, int) {}
void NoEffect(int, const int32_t*) {}
// The weather is the game object's g_cWeather.
int WeatherState() { return g_cWeather.m_nState; }
void SetWeather(int state, int alpha, int kind) {
  g_cWeather.m_nState = state;
  g_cWeather.m_nAlpha = alpha;
  g_cWeather.m_nKind = kind;
}
void SetWeatherState(int state) { g_cWeather.m_nState = state; }
void SetParticleSizes() { g_cWeather.SetParticleSizes(); }
void ResetParticles() { g_cWeather.ResetParticles(); }
void UpdateWeather(CBuffer* target, int update) { g_cWeather.Update(target, update); }
int NoLipSync(const GrpImage*, int, uint32_t) { return 0; }

// The initialisers are positional and must keep the member order of SceneLinks.
SceneLinks Defaults() {
  return {NoAnimate,        NoWindow,         NoText,         NoRestore,     NoEffect,  WeatherState,
          SetWeather, SetWeatherState, SetParticleSizes, ResetParticles, UpdateWeather, NoLipSync};
}
}  // namespace

SceneLinks g_SceneLinks = Defaults();

void ResetSceneLinks() { g_SceneLinks = Defaults(); }
