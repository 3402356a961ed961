#pragma once
// The words the scene tables read and write elsewhere: the game object's (raster, the blocking
// loops' flags), the pending and skip states and the text colours (through the interpreter's
// scene calls, which the frame and text parts install), and presentation of the whole screen.
#include <cstdint>

class CZorBase;

constexpr uint32_t kPendNone = 0;
constexpr uint32_t kPendEffect = 1;
constexpr uint32_t kPendBtn = 64;
constexpr uint32_t kPendBacklog = 0x80000000u;

// The game object, or null before it exists (the words below then live in a spare record).
CZorBase* SceneZor();
int& RasterState();
int& RasterKind();

uint32_t ScenePendState();
void SetScenePendState(uint32_t state);
// The pending state becomes none unless the backlog is open.
void ClearScenePendKeepBacklog();
int32_t SceneSkipState();
void SetSceneSkipState(int32_t state);
bool SceneSkipping();  // skip states 4 and 8
uint32_t SceneTextColor();
uint32_t SceneOutlineColor();
int32_t SceneFontHeight();

// g_nFillColor (0x00RRGGBB) as the 0x00BBGGRR the screens are cleared with.
uint32_t FillColorRef();
// The whole of vs4 marked for presenting.
void MarkWholeScreen();
