#pragma once
// The music room: eight track buttons ("bgm01" .. "bgm08"), two play-mode toggles (all tracks in
// order, repeat), stop and return. The game's picture and music fade out together on entry; on
// leaving the room's track fades out with its picture and the game's music starts again, looping,
// while the game's picture fades back in. It reports nothing to the script.
#include <cstddef>

#include "app/key_masks.h"
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/screen_pictures.h"

constexpr int kBgmTracks = 8;
extern const char* const g_apszBgmTracks[kBgmTracks];
// Rows 0..3: all in order, repeat, stop, return (chip sheet "bgmm_cp.abm"); rows 4..11: the
// tracks (track sheet "bgmm000.abm"). The fourth image is the active one.
constexpr int kBgmButtons = 12;
extern const ModeButton g_BgmButtons[kBgmButtons];

// 1 while the music channel has a file loaded.
int IsBgmPlaying();
// The game's music as the script variable "bgm" names it: a string's text, an integer above 1
// in decimal; anything else gives an empty text. Cut to the output's size.
void GetBgmVarText(char* out, size_t size);

class CBGMMode : public IProgMode {
 public:
  static constexpr int kNone = 255;
  // Play modes: the chosen track once, all tracks in order, the track repeated.
  enum { kOnce = 0, kAllInOrder = 1, kRepeat = 2 };

  const char* Name() const override { return "CBGMMode"; }
  // -1 when it cannot run (closed before, a picture not made or not loaded) or was closed.
  int Run(const ScreenDesc& screen, const ScreenDesc& secondary, const ScreenDesc& scene, plat::HWND hWnd,
          CKeyManager* keyManager, IWinHookList* hooks);

  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnFrame() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { Arrow(0); }
  void OnDown() override { Arrow(1); }
  void OnLeft() override { Arrow(2); }
  void OnRight() override { Arrow(3); }

  int HitTest();
  void UpdateHover();
  void DrawButton(int i, bool pressed);
  void DrawAllButtons();
  // 1 when the track started; 0 when the request could not start it. In all-in-order play a
  // track that cannot play is passed over for the next one that can.
  int PlayTrack(int track);
  void SetPlayMode(int mode);
  // Each 0 when a pump ended the screen (a close request) part way.
  int FadeOutGameScreen();
  int FadeIn();
  int FadeOut();
  int FadeInSaved();
  // The arrow keys' target button from the hovered one (dir: up, down, left, right); -1 none.
  int ArrowTarget(int dir) const;

  CBuffer m_ScreenView, m_SecondaryView, m_SceneView;
  CBuffer m_BackSurface, m_ChipSurface, m_TrackSurface, m_BackupSurface;
  plat::HWND m_hWndOwner = nullptr;
  ScreenFont m_Font;
  int m_nHover = kNone, m_nPrevHover = kNone;
  int m_nPlaying = kNone;
  char m_szSavedBgm[32] = {};
  int m_nPlayMode = kOnce;
  int m_bStarted = 0;  // 1 once the playing track's button has been drawn
  int m_bAlphaTracks = 1;

 private:
  void Arrow(int dir);
  void PlaySavedMusic();
  // The seven fade-table steps of the picture onto the screen from row `from` by `step`, 15 ms
  // apart, the music's fade level following when asked. 0 when a pump ended the screen.
  int FadeSteps(const CBuffer* picture, int from, int step, bool music);
  void Blend(const CBuffer* sheet, const ModeButton& b, int sx, int sy, CBuffer* target);
  void ReleasePictures();
  bool m_bHaveScene = false;
};
