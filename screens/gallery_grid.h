#pragma once
// The grid that the picture gallery and the scene replay gallery share: list tabs, page buttons,
// the return button and nine thumbnail slots from one button table; the hover, the hit test, the
// arrow keys, the drawing of the buttons and the table fades over the final screen.
#include <string>

#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/gallery_list.h"
#include "screens/screen_pictures.h"

constexpr int kGalleryButtons = 30;
constexpr int kGalleryReturn = 20;
constexpr int kGalleryFirstSlot = 21;
constexpr int kGalleryNoButton = 255;
constexpr int kGallerySlots = 9;

// The rows: 0..9 tabs, 10..19 page buttons, 20 return, 21..29 slots.
void ResetGalleryButtons(ModeButton* table);

class GalleryGrid : public IProgMode {
 public:
  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void OnFrame() override { UpdateHover(); }
  void OnUp() override { Arrow(0); }
  void OnDown() override { Arrow(1); }
  void OnLeft() override { Arrow(2); }
  void OnRight() override { Arrow(3); }

  int HitTest();
  void UpdateHover();
  void DrawButton(int i, bool pressed, CBuffer* target = nullptr);
  void DrawAllButtons();
  // The chip image (normal, hover or pressed) of a tab, page or return button over its
  // background, cut to what the chip sheet holds.
  void DrawTabButton(int i, int image, CBuffer* target);
  // The grid into the backup picture and faded in; straight onto the screen and painted.
  void FadeIn();
  void Redraw();
  // Table fade steps from a picture onto the screen (rows from..to by step, ms apart). Ctrl ends
  // them. 0 when a pump ended the screen.
  int TableFade(const CBuffer* src, int from, int to, int step, unsigned ms);
  // Button states for the page and the slots that hold an item.
  void ScanButtons();
  bool SlotHolds(int s) const { return m_nPage * kGallerySlots + s <= m_nItems - 1; }
  int PageCountFor(int items) const { return (items + kGallerySlots - 1) / kGallerySlots; }

  ModeButton m_Buttons[kGalleryButtons];
  CBuffer m_ScreenView, m_SecondaryView, m_SceneView;
  CBuffer m_BackSurface, m_ChipSurface, m_ThumbSurface, m_LockedSurface, m_BackupSurface, m_AlbumSurface;
  plat::HWND m_hWndOwner = nullptr;
  ScreenFont m_Font;
  std::string m_strExeDir;  // where loose list files are looked for, ending with a separator
  int m_nPage = 0, m_nPageCount = 0;
  int m_nHover = kGalleryNoButton, m_nPrevHover = kGalleryNoButton;
  int m_nList = 0, m_nListCount = 0;
  int m_nItems = 0;  // groups (pictures) or entries (scenes)
  int m_bSlotUnlocked[kGallerySlots] = {};
  GalleryList m_List;
  int m_nReportedLists = 0;  // the lists of this run whose damage was reported, one bit each

 protected:
  // The run both galleries share: the list, the views, the pictures and the font made, the game's
  // tick flag kept and cleared, the screen executed, then its pictures released and Leave. False
  // (nothing shown) when the list, the screen or a picture could not be made; m_nResult is then -1.
  bool RunGallery(plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks, const ScreenDesc& screen,
                  const ScreenDesc& secondary, const ScreenDesc& scene, const std::string& exeDir,
                  const char* albumMessage);
  virtual void CountLists() = 0;
  virtual bool LoadList() = 0;
  virtual void FreeList() = 0;
  // What the screen does after its pictures are released (the list is still loaded).
  virtual void Leave() = 0;
  bool m_bHaveScene = false;  // the scene view exists for this run
  // The slot's picture over its background: tinted thumbnail or locked tile, a count for pictures.
  virtual void DrawSlotContent(int s, int tint, CBuffer* target) = 0;
  // Makes the six pictures; false after the failing one's message.
  bool MakeSurfaces(const char* albumMessage);
  void ReleaseSurfaces();
  CBuffer* Target(CBuffer* t) { return t ? t : &m_ScreenView; }
  void DrawSlotTile(int s, int tint, CBuffer* target);
  void Compose(CBuffer* target);

 private:
  void Arrow(int dir);
  int ArrowTarget(int dir) const;
  bool TabShown(int i) const { return m_nListCount >= 2 && i < m_nListCount; }
  bool PageShown(int k) const { return m_nPageCount >= 2 && k < m_nPageCount; }
};
