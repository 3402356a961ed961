#pragma once
// The settings screen: two pages of 44 items (page tabs, radio groups, check items, sliders, the
// font chooser with a live sample, the message-window sample, reset and return). Every item acts
// at once on the live settings, except the message face and the window opacity, which take
// effect when the screen is left.
#include "gfx/CBuffer.h"
#include "save/settings.h"
#include "screens/CMsgMode.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/screen_pictures.h"
#include "sound/CDirectShow.h"

class CConfigMode : public IProgMode {
 public:
  static constexpr int kNone = 0xFF;
  static constexpr int kItemCount = 44;
  static constexpr int kTravel = 306;  // a slider knob's travel in pixels
  enum Kind { kTab, kRadio, kSlider, kFontBox, kArrow, kSample, kCheck, kButton };

  CConfigMode();
  const char* Name() const override { return "CConfigMode"; }
  int Run(const ScreenDesc& vs4, const ScreenDesc& secondary, const ScreenDesc& vs3, const ScreenDesc& vs1,
          plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks);

  plat::LRESULT OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) override;
  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnFrame() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { WaitRelease(KM_UP); }
  void OnDown() override { WaitRelease(KM_DOWN); }
  void OnLeft() override { WaitRelease(KM_LEFT); }
  void OnRight() override { WaitRelease(KM_RIGHT); }

  void ReadSettings();
  void SetupPage(int takeFace);
  void DrawAll();
  void DrawItem(int item, int act);
  int HitTest();
  int BeginSliderDrag();
  void DragSlider();
  void WaitRelease(int mask);

  // Knob offset of a value 0..100, and the value an offset reads back as.
  static int SliderOffset(int value, bool rightToLeft);
  static int SliderValue(int offset, bool rightToLeft);
  void SetSlider(int item, int value);
  void SetAutoSpeed(int p);
  // The value of a slider written to its setting (the working copy and the live one).
  void WriteSlider(int item, int value);

  void ApplyScreenMode();
  void ApplyBgmVolume();
  void ApplyBgmOn();
  void ApplyVoiceVolume();
  void ApplyVoiceOn();
  void ApplySeVolume();
  void ApplySeOn();
  void ResetToDefaults();
  void ApplyFontAndOpacity();
  int RunYesNoBox();
  int ConfirmReset();

  void DrawFontName();
  void DrawWindowSample();

  static Kind KindOf(int item);
  static int PageOf(int item);  // 0, 1, or -1 for both

  CBuffer m_ScreenView;
  CBuffer m_SecondaryView;
  CBuffer m_Vs3View;
  CBuffer m_Vs1View;
  CBuffer m_BackSurface;
  CBuffer m_ChipSurface;
  CBuffer m_SampleSurface;
  CBuffer m_FoundPicture;  // the screen as found, put back on leaving
  plat::HWND m_hWndOwner = nullptr;
  int m_nHover = kNone;
  int m_nPrevHover = kNone;
  int m_nPage = 0;
  ScreenFont m_Font;
  int m_nFontIndex = -1;
  Settings m_Work = {};
  ModeButton m_aItems[kItemCount];
  CMsgMode m_MsgMode;
  int m_bMsgBusy = 0;
  int m_bActive = 0;
  // The movie screen's player: the music volume and switch reach it at once.
  CDirectShow* m_pMoviePlayer = nullptr;

 private:
  void DrawRadioGroup(int item, int act);
  void DrawSlider(int item, int act);
  void DrawToggle(int item, int act);
  void DrawImage(int item, int sx, int sy);
  void Restore(int x, int y, int w, int h);
  void SelectRadioOf(int item);
  void WriteRadio(int item);
  void WriteCheck(int item);
  void ReleasePictures();
};

// The item table: rectangles and parts-picture images. Sliders keep the knob's travel in fourthX,
// its offset in nState and 1 in nFlag when they run right to left (100 at the left end).
extern const ModeButton g_ConfigItems[CConfigMode::kItemCount];
