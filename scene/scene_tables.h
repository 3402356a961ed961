#pragma once
// The scene tables and the scene-wide words beside them, with the operations the rest of the
// scene runtime calls: showing and hiding sprites, drawing one sprite, composing the layers.
//
// Each table is an array of record pointers from the private heap ended by kSceneTableEnd; an
// index is valid when it lies before the end. A table that does not exist yet (null) is empty.
// The screens: vs1 the normal sprites, vs2 the composed layers, vs3 the layers with the windows
// (or the old picture of a transition), vs4 the presented frame.
#include <cstdint>

#include "gfx/GrpImage.h"
#include "gfx/VirtualScreen.h"
#include "base/setting_globals.h"  // g_nWindowOpacity
#include "gfx/color_filter.h"  // g_nColorFilter
#include "scene/scene_records.h"

// End mark of every scene table.
template <typename T>
inline T* SceneTableEnd() {
  return reinterpret_cast<T*>(static_cast<intptr_t>(-1));
}

extern GrpImage** g_ppSprites;       // entry 0 is the background
extern MessageWindow** g_ppWindows;
extern ButtonSlot** g_ppButtons;
extern Gauge** g_ppGauges;
extern MessageWindow** g_ppBacklogWindow;  // one window, then the end mark
extern ButtonSlot** g_ppBacklogButtons;    // five buttons indexed BL_BCK .. BL_EXT, then the end
extern GrpImage** g_pMaskPicture;          // the rule mask of `ud`: one record, then the end

extern uint32_t g_nFillColor;  // 0x00RRGGBB shown where sprite 0 is hidden
extern int32_t g_nCurWindow;   // -1: none
// The window-opacity setting g_nWindowOpacity (percent, 0..100, base/setting_globals.h): windows
// and class-2 sprites are drawn at it.
// The raster distortion: CZorBase::m_nRasterState (0 off, 1 start, 2 running, 3 stop requested)
// and m_nRasterKind (0 row wave, 1 band stretch, 2 alternate shift); g_nRasterAmp and
// g_nRasterPhase of gfx/pix_raster.h.

// Entries before the end mark; 0 for a table that does not exist.
int SceneTableCount(const void* const* table);
// The entry, or null when the index is outside the table.
GrpImage* SpriteAt(int s);
MessageWindow* WindowAt(int w);
ButtonSlot* ButtonAt(int b);
Gauge* GaugeAt(int g);
MessageWindow* CurrentWindow();  // null without a current window
inline MessageWindow* BacklogWindow() { return g_ppBacklogWindow ? g_ppBacklogWindow[0] : nullptr; }
ButtonSlot* BacklogButton(int k);  // null outside BL_BCK .. BL_EXT

// The table makers of `spr`, `wnd`, `btn`, `gg`: the table they replace is freed with every
// picture it holds. n is bounded (kMaxTableEntries).
constexpr int kMaxTableEntries = 4096;
// The largest picture buffer a header or a script may ask the scene for: sixteen screens.
constexpr int64_t kMaxScenePicturePixels = int64_t{1280} * 720 * 16;
void MakeSpriteTable(int n);
void MakeWindowTable(int n);
void MakeButtonTable(int n);
void MakeGaugeTable(int n);
// The fixed records of the start-up: mask picture, backlog window (with its start values) and
// backlog buttons. And the teardown of every table with its pictures.
void MakeSceneTables();
void FreeSceneTables();
// Releases every buffer of a record (and, for a window, its buttons); the record stays.
void ReleaseSpriteRecord(GrpImage* image);
void ReleaseButtonSlot(ButtonSlot* slot);
void ReleaseWindowButtons(MessageWindow* window);
void ReleaseWindowRecord(MessageWindow* window);

// `chon` and `choff`.
void ShowSprite(int s, const char* picture, int x, int y, int cell, int cellsM1);
void HideSprite(int s);  // s or -1 (every normal sprite from 1)
// Whether a shown sprite animates by itself: n >= 0 that sprite; -1 any; -2, -3, -4 any of kind
// 2, 1, 3.
int IsAnimatedSpriteShown(int n);

// Screen pairs: 0 vs3, 1 vs2, 2 vs1, 3 (and any other value) vs4.
VirtualScreen* ScreenOfPair(int pair);
// The kernel view of a screen (vs1 .. vs4); null for any other.
CBuffer* ScreenPixels(const VirtualScreen* vs);

// Draws one sprite by its kind and blend mode. alpha is clamped to 0..255; cellsM1 + 1 equal
// horizontal bands, `cell` the one drawn. Into vs2 with normalLayer 1 a class-0 sprite goes to
// vs1, and the topmost shown normal sprite then rebuilds vs2 (raster, weather, overlay).
void DrawSprite(GrpImage* sprite, int x, int y, VirtualScreen* target, int cell, int cellsM1, int alpha,
                int normalLayer, int update);
// The part (srcX, srcY, w, h) of a still picture's pixels drawn at (dstX, dstY) of the target by
// the picture's own kind at an opacity 0..255 (paletted kinds through their alpha plane).
void DrawSpriteRect(const GrpImage* image, int srcX, int srcY, int w, int h, CBuffer* dst, int dstX, int dstY,
                    int opacity);
// Kind -8 (palette with an alpha plane) through the alpha table, written pixels with alpha 0.
void DrawSpritePaletted(const GrpImage* image, int srcX, int srcY, int w, int h, CBuffer* dst, int dstX,
                        int dstY, int opacity);
void RecomposeScene();
void RedrawLayers(int hide);
void DrawSpriteOnScreen(GrpImage* slot, int x, int y, int cell, int cellsM1, int targetPair, int sourcePair);
void DrawRaster(int update);
void DrawWeatherAndOverlay(VirtualScreen* target, int update);
int ShowHiddenWindows(int mode, int flag);
// The length word of sequence-table entry n (entries: one byte, a type byte, the step count L,
// then L frame numbers); 0 when the table holds no such entry.
int GetAnimStepLength(const GrpImage* image, int n);
// A button's caption with its outline, on the screen's device context.
void DrawButtonCaption(const ButtonSlot* button, VirtualScreen* target);

// Picture names from scripts: no "..", '/', '\' or drive; false after nothing is shown.
bool IsSafePictureName(const char* name);
