#pragma once
// What the scene tables and the composition call in the other parts of the scene runtime: the
// animation step, the message-window drawing and text, the window frame under a rectangle, the
// effect queue, the weather particles and the lip-sync of the mouths. Each part sets its own
// members of g_SceneLinks from InstallSceneCalls (one part does not touch another's); until it
// does, the defaults do nothing (no mouth follows a voice); the weather's defaults are the game
// object's g_cWeather. Members are never null: ResetSceneLinks puts every default back.
#include <cstdint>

#include "gfx/CBuffer.h"
#include "gfx/GrpImage.h"

struct MessageWindow;

struct SceneLinks {
  // The 33-ms animation step (AnimateScene).
  void (*AnimateScene)();
  // Restores the window's area from the source pair and draws frame, buttons and name plate into
  // the target pair (DrawMessageWindow).
  void (*DrawMessageWindow)(int sourcePair, MessageWindow* window, int targetPair);
  // Redraws the window with its page of text (RedrawMessageText).
  void (*RedrawMessageText)(MessageWindow* window);
  // The current window's frame under a rectangle relative to the window, both corners included,
  // into the target pixels (a 1280 x 720 32-bit screen) at (dstX, dstY) (RestoreWindowRect).
  void (*RestoreWindowRect)(int x1, int y1, int x2, int y2, uint8_t* target, int dstX, int dstY);
  // Effect record 0 := code and parameters, records 1 .. 7 emptied (SetEffect).
  void (*SetEffect)(int code, const int32_t params[8]);

  // The weather particles: state 0 off, 1 on, 2 fading; kind 0 snow, 1 rain, 2 petals.
  int (*WeatherState)();
  void (*SetWeather)(int state, int alpha, int kind);
  void (*SetWeatherState)(int state);
  void (*SetParticleSizes)();
  void (*ResetParticles)();
  void (*UpdateWeather)(CBuffer* target, int update);

  // The lip-sync of mouth group `group` (type byte 2) of a kind-2 sprite at the clock `now`:
  // 0 the group follows no voice (its repeat flag decides), 1 the voice speaks (the group takes
  // the frame at its step), 2 the mouth rests (frame 0, and so do the mouth groups after it in
  // this draw).
  int (*MouthLipSync)(const GrpImage* sprite, int group, uint32_t now);
};

extern SceneLinks g_SceneLinks;
// Every member back to its default.
void ResetSceneLinks();
