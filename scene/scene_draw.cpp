// Sprite drawing and scene composition.
#include "scene/scene_tables.h"


void ShowSprite(int, const char*, int, int, int, int) {}
void HideSprite(int) {}
// Maps a pair number, not a screen number, to its screen: 0 gives g_pVs3, 1 gives g_pVs2 and 2
// gives g_pVs1, so pair + screen number is 3 for these.
VirtualScreen* ScreenOfPair(int pair) {
  switch (pair) {
    case 0: return g_pVs3;
    case 1: return g_pVs2;
    case 2: return g_pVs1;
    // Not only pair 3 ends here: a negative or too large number also gives g_pVs4, so a wrong pair
    // draws into that screen instead of failing.
    default: return g_pVs4;
  }
}
CBuffer* ScreenPixels(const VirtualScreen*) { return nullptr; }
void DrawSprite(GrpImage*, int, int, VirtualScreen*, int, int, int, int, int) {}
void DrawSpriteRect(const GrpImage*, int, int, int, int, CBuffer*, int, int, int) {}
void DrawSpritePaletted(const GrpImage*, int, int, int, int, CBuffer*, int, int, int) {}
void RecomposeScene() {}
void RedrawLayers(int) {}
void DrawSpriteOnScreen(GrpImage*, int, int, int, int, int, int) {}
void DrawRaster(int) {}
void DrawWeatherAndOverlay(VirtualScreen*, int) {}
int ShowHiddenWindows(int, int) { return 0; }
int GetAnimStepLength(const GrpImage*, int) { return 0; }
void DrawButtonCaption(const ButtonSlot*, VirtualScreen*) {}
bool IsSafePictureName(const char*) { return true; }
void COverlay::Open(const char*) {}
void COverlay::Load(const char*) {}
int COverlay::DecodePicture(const char*) { return 0; }
void COverlay::Update(CBuffer*, int) {}
void COverlay::Release() {}
int PictureHolder::Width() const { return 0; }
int PictureHolder::Height() const { return 0; }
