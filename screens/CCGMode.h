#pragma once
// The picture gallery: one tab per list file "cglist%02d.dat", pages of nine thumbnail slots,
// one slot per group of pictures with its count of unlocked pictures. A picture is unlocked when
// a global variable of its name exists. Choosing an unlocked slot opens the viewer, which shows
// the group's unlocked pictures full screen, one after another.
#include <array>

#include "gfx/AnimImage.h"
#include "screens/gallery_grid.h"

// The groups whose pictures scroll from the bottom up; any other group keeps the mode it had.
struct CGScrollRow {
  int nGroup;
  int nMode;
};
extern const std::array<CGScrollRow, 87> g_CGScrollTable;

class CCGMode : public GalleryGrid {
 public:
  CCGMode();
  ~CCGMode() override;
  const char* Name() const override { return "CCGMode"; }

  // -1 when it cannot run (closed before, list 0 missing, a picture not made) or was closed.
  int Run(plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks, const ScreenDesc& screen,
          const ScreenDesc& secondary, const ScreenDesc& scene, const std::string& exeDir);

  void Init() override;
  void OnDecide() override;
  void OnCancel() override;

  void CountLists() override;
  bool LoadList() override;
  bool ReloadList();
  void FreeList() override;
  void Leave() override;
  int GroupFirstRecord(int g) const;
  void ScanPage();
  void DrawCount(int s, CBuffer* target);
  void FadeToBlack();
  void FadeOut();
  void FadeInSaved();

  // The viewer.
  void OpenViewer();
  void ViewerStart();
  int ViewerLoop();
  void ViewerAnimTick();
  void ViewerNext();
  void ViewerExit();
  int LoadViewPicture();
  // Cross-fades the screen to the start window of src (the viewed picture when src is null).
  void BlendToPicture(const CBuffer* src, bool animated);
  void ScrollPicture(bool animated);
  void DrawAnimFrame(int x, int y);

  int m_nUnlocked[kGallerySlots] = {};
  int m_nTotal[kGallerySlots] = {};
  AnimImage m_ViewImage;
  int m_nViewFirst = 0;   // the group's first record
  int m_nViewIndex = 0;   // the shown record within the group
  int m_nViewExit = 0;    // 2 once the viewer has ended
  int m_nScrollMode = 0;
  uint32_t m_nAnimFrame = 0;
  uint16_t m_nAnimSequence = 0;
  uint16_t m_nAnimStep = 0;
  plat::DWORD m_dwAnimLast = 0;
  unsigned m_nStepDelay = 33;

 protected:
  void DrawSlotContent(int s, int tint, CBuffer* target) override;

 private:
  bool LoadPagePictures(bool background, bool fixed);
  // The picture's width and its frame height, the frame count taken as 1 where it has none.
  int ViewWidth() const;
  int ViewFrameHeight(bool animated) const;
  // The 1280 x 720 window at (x, y) of the viewed picture (or of frame f over frame 0) into
  // m_AlbumSurface; a picture smaller than the screen is centred on black.
  void ViewWindow(int x, int y, bool animated, int frame);
  bool ViewAnimated() const { return m_ViewImage.m_nKind != 24; }
};
