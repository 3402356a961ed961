#pragma once
// The status screen: five gauges whose states come from integer script variables named after
// five characters (Tisk, Merok, Pashel, Dovrai, Kelto). It opens on the values the player saw
// last ("_prm_o"), then after a pause animates each gauge whose value changed, one after another
// (gauges 1 to 3 with a glow, gauge 4 with a mask wipe, gauge 5, after the game's end only, with
// a cross-fade); its OK button ends it, and the shown values are written back as seen.
//
// The argument: 0 shows the "_prm" values at once, without fades; 1 and 2 compute the values
// from the per-event variables and fade in and out; 1 does not open when gauges 4 and 5 are
// unchanged (result -1).
#include <cstdint>

#include "app/key_masks.h"
#include "gfx/AnimImage.h"
#include "gfx/CBuffer.h"
#include "screens/IProgMode.h"
#include "screens/ModeButton.h"
#include "screens/screen_pictures.h"

constexpr int kStigmaGauges = 5;
// Rows 0..39: the gauges' states (the row's rectangle is where the gauge is drawn, its normal
// image the state's picture in "sti_cp.abm"); row 40: the OK button.
constexpr int kStigmaButtons = 41;
constexpr int kStigmaOk = 40;
extern const ModeButton g_StigmaButtons[kStigmaButtons];

class CStigmaMode : public IProgMode {
 public:
  static constexpr int kNone = 255;
  static constexpr int kLastStage = 160;  // from here the OK button reacts
  enum { kPhaseFirstDraw = 0, kPhaseAnimate = 1, kPhaseLeave = 2 };

  CStigmaMode();
  ~CStigmaMode() override;
  const char* Name() const override { return "CStigmaMode"; }
  // -1 when it cannot run, was not shown, a picture could not be loaded, or was closed.
  int Run(int argument, const ScreenDesc& screen, const ScreenDesc& secondary, const ScreenDesc& scene,
          plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks);

  void Paint(int srcX, int srcY, int w, int h, int, int, plat::HDC dc) override { PaintAtSource(srcX, srcY, w, h, dc); }
  void Init() override;
  void OnFrame() override;
  void OnDecide() override;
  void OnCancel() override;
  void OnUp() override { WaitRelease(KM_UP); }
  void OnDown() override { WaitRelease(KM_DOWN); }
  void OnLeft() override { WaitRelease(KM_LEFT); }
  void OnRight() override { WaitRelease(KM_RIGHT); }

  void ReadVariables();
  void CommitValues();
  void Animate();
  void AdvanceStage();
  // Gauge g (0..4) as the phase shows it (the last-shown value in phase 0, else the current one)
  // onto the target; nothing for a value outside the gauge's states.
  void DrawGauge(int g, CBuffer* target);
  void DrawGlowFrame(int x, int y);
  void DrawButton(int row, bool pressed, CBuffer* target);
  int HitTest();
  void UpdateHover();
  void Compose(CBuffer* target);
  void DrawAll();
  void FadeIn();
  void FadeOut();

  // The length of the glow's first sequence, at least 1.
  int GlowLength() const;

  CBuffer m_ScreenView, m_SecondaryView, m_SceneView;
  CBuffer m_BackSurface, m_ChipSurface, m_MaskSurface, m_BaseSurface, m_BackupSurface;
  AnimImage m_GlowImage;
  plat::HWND m_hWndOwner = nullptr;
  ScreenFont m_Font;
  int m_nArgument = 0;
  int m_nPhase = kPhaseFirstDraw;
  int m_nStage = 0;
  plat::DWORD m_dwLastTick = 0;
  int m_nHover = kNone, m_nPrevHover = kNone;
  int m_bGameEnd = 0;
  int32_t m_anValue[kStigmaGauges] = {};
  int32_t m_anShown[kStigmaGauges] = {};
  uint32_t m_nGlowFrame = 0;
  uint16_t m_nGlowSequence = 0;
  uint16_t m_nGlowStep = 0;

 private:
  // Gauge g's glow (0..2) for one tick; the stage goes to `next` when it ends or has nothing to do.
  void GlowTick(int g, int next);
  void WipeTick();
  void CrossFadeTick();
  bool LoadPictures();
  bool LoadMask();
  bool LoadGlow();
  // Seven table-fade steps of the picture onto the screen, 33 ms apart; Ctrl ends them. 0 when a
  // pump ended the screen.
  int FadeSteps(const CBuffer* picture, int from, int step);
  void ReleasePictures();
  bool m_bHaveScene = false;
  bool m_bGlowDrewNew = false;  // the glowing gauge's new state is on the canvas
};
