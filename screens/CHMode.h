#pragma once
// The scene replay gallery: one tab per list file "hmlist%02d.dat", pages of nine slots, one
// entry per slot, unlocked when a global variable of the entry's name exists. Choosing an
// unlocked entry hands its value to the script in reg, fades the music out with the picture and
// forgets the music; back and cancel hand -1. The list and page chosen from are kept for the
// next opening.
#include "screens/gallery_grid.h"

class CHMode : public GalleryGrid {
 public:
  CHMode();
  const char* Name() const override { return "CHMode"; }

  int Run(plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks, const ScreenDesc& screen,
          const ScreenDesc& secondary, const ScreenDesc& scene, const std::string& exeDir);

  void Init() override;
  void OnDecide() override;
  void OnCancel() override;

  void CountLists() override;
  bool LoadList() override;
  void FreeList() override;
  void Leave() override;
  void ScanPage();
  void DecideEntry();
  // The picture to black; with music the music fades along and is forgotten and stopped.
  void FadeOut(bool music);

  int m_bReplayChosen = 0;

 protected:
  void DrawSlotContent(int s, int tint, CBuffer* target) override { DrawSlotTile(s, tint, target); }

 private:
  bool LoadPagePictures(bool background, bool fixed);
};

// The music's attenuation for a fade level 0..254 over the player's own (channel 0).
void SetBgmFadeLevelAndForget(int level);
