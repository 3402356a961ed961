#include "screens/CBGMMode.h"

#include <cstdio>
#include <cstring>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/cursor_game_pos.h"
#include "app/game_calls.h"
#include "app/script_vars.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "platform/cp932.h"
#include "screens/screen_fades.h"
#include "screens/screen_sound.h"
#include "sound/sound_state.h"

const char* const g_apszBgmTracks[kBgmTracks] = {"bgm01", "bgm02", "bgm03", "bgm04",
                                                 "bgm05", "bgm06", "bgm07", "bgm08"};

const ModeButton g_BgmButtons[kBgmButtons] = {
    {83, 196, 176, 56, 0, 0, 0, 56, 0, 112, 0, 112, 0, 0},
    {49, 318, 232, 56, 176, 0, 176, 56, 176, 112, 176, 112, 0, 0},
    {76, 441, 176, 56, 408, 0, 408, 56, 408, 112, 408, 112, 0, 0},
    {99, 600, 128, 48, 584, 0, 584, 48, 584, 96, 584, 96, 0, 0},
    {371, 67, 246, 48, 0, 0, 0, 200, 0, 400, 0, 400, 0, 0},
    {371, 141, 282, 48, 246, 0, 246, 200, 246, 400, 246, 400, 0, 0},
    {371, 218, 431, 48, 0, 48, 0, 248, 0, 448, 0, 448, 0, 0},
    {371, 292, 344, 48, 431, 48, 431, 248, 431, 448, 431, 448, 0, 0},
    {371, 370, 328, 48, 0, 96, 0, 296, 0, 496, 0, 496, 0, 0},
    {371, 444, 430, 48, 328, 96, 328, 296, 328, 496, 328, 496, 0, 0},
    {371, 521, 369, 48, 0, 144, 0, 344, 0, 544, 0, 544, 0, 0},
    {371, 595, 348, 48, 369, 144, 369, 344, 369, 544, 369, 544, 0, 0},
};

namespace {
constexpr int kMusicChannel = 0;
constexpr int kFirstTrack = 4;
constexpr int kToggleAll = 0, kToggleRepeat = 1, kStop = 2, kReturn = 3;

GameSound* Sound() { return g_GameCalls.sound; }
}  // namespace

int IsBgmPlaying() { return Sound()->IsChannelLoaded(kMusicChannel) ? 1 : 0; }

void GetBgmVarText(char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = '\0';
  int32_t value = 0;
  const char* text = GetScriptVariable("bgm", 0, &value);
  if (text && text[0]) {
    plat::CopyCut(out, size, text);
  } else if (!text && value > 1) {
    std::snprintf(out, size, "%d", value);
  }
}

void CBGMMode::ReleasePictures() {
  for (CBuffer* b : {&m_BackSurface, &m_ChipSurface, &m_TrackSurface, &m_BackupSurface}) {
    b->Release();
    *b = CBuffer();
  }
}

int CBGMMode::Run(const ScreenDesc& screen, const ScreenDesc& secondary, const ScreenDesc& scene, plat::HWND hWnd,
                  CKeyManager* keyManager, IWinHookList* hooks) {
  if (m_bClosed) return -1;
  HookIn(hWnd, screen, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_nResult = -1;  // nothing is painted for a screen that cannot run
  if (!AttachView(&m_ScreenView, m_Screen)) return -1;
  AttachView(&m_SecondaryView, secondary);
  m_bHaveScene = AttachView(&m_SceneView, scene);
  if (!MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_ChipSurface, 712, 168, hWnd, "Chip Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_TrackSurface, 960, 600, hWnd, "BGMボタン Surface の作成に失敗しました。") ||
      !MakeScreenSurface(&m_BackupSurface, 1280, 720, hWnd, "Backup Surface の作成に失敗しました。")) {
    ReleasePictures();
    return -1;
  }
  int* inTick = g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr;
  const int keptInTick = inTick ? *inTick : 0;
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 16);
  Execute();

  StopVoiceChannel();
  m_Font.Delete();
  ReleasePictures();
  if (m_bHaveScene) PixBltCopy(&m_ScreenView, &m_SceneView, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  if (inTick) *inTick = keptInTick;
  return m_nResult;
}

void CBGMMode::Init() {
  m_nHover = m_nPrevHover = m_nPlaying = kNone;
  m_bLoop = 1;
  m_nResult = 0;
  m_nPlayMode = kOnce;
  m_bStarted = 0;
  if (!LoadScreenPicture("bgmm_bk.bmp", &m_BackSurface) || !LoadScreenPicture("bgmm_cp.abm", &m_ChipSurface) ||
      !LoadScreenPicture("bgmm000.abm", &m_TrackSurface)) {
    m_nResult = -1;
    m_bLoop = 0;
    return;
  }
  GetBgmVarText(m_szSavedBgm, sizeof m_szSavedBgm);
  if (!FadeOutGameScreen()) return;
  FadeIn();
}

int CBGMMode::FadeSteps(const CBuffer* picture, int from, int step, bool music) {
  if (g_bSkipEffects) return 1;
  for (int i = 0, a = from; i < 7; ++i, a += step) {
    plat::DWORD start = ZorClock();
    FadeTableStep(&m_ScreenView, picture, FadeRow(m_pFadeTable, a));
    PaintAll();
    // The music falls as the picture darkens: levels 31, 63, ... 223.
    if (music) Sound()->SetBgmFadeLevel(31 + 32 * i);
    if (!WaitSince(start, kScreenFadeStepMs)) return 0;
    KeyPressed(KM_DECIDE);  // asked, and the answer not used
    if (KeyPressed(KM_CTRL)) break;
  }
  return 1;
}

int CBGMMode::FadeOutGameScreen() {
  const CBuffer* game = &m_SceneView;
  if (!m_bHaveScene) {
    PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
    game = &m_BackupSurface;
  }
  if (!FadeSteps(game, 224, -32, true)) return 0;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
  Sound()->StopChannel(kMusicChannel);
  return 1;
}

void CBGMMode::Blend(const CBuffer* sheet, const ModeButton& b, int sx, int sy, CBuffer* target) {
  // The kernels do not clip the source: an image must lie within its sheet.
  if (!sheet->m_pBits || sx < 0 || sy < 0 || sx + b.w > sheet->Width() || sy + b.h > sheet->Height()) return;
  if (m_bAlphaTracks || sheet == &m_ChipSurface)
    PixBltAlpha(target, sheet, b.x, b.y, b.w, b.h, sx, sy);
  else
    PixBltCopy(target, sheet, b.x, b.y, b.w, b.h, sx, sy);
}

int CBGMMode::FadeIn() {
  PixBltCopy(&m_BackupSurface, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  for (int t = 0; t < kBgmTracks; ++t) {
    const ModeButton& b = g_BgmButtons[kFirstTrack + t];
    Blend(&m_TrackSurface, b, b.normalX, b.normalY, &m_BackupSurface);
  }
  for (int i = 0; i < kFirstTrack; ++i) {
    const ModeButton& b = g_BgmButtons[i];
    Blend(&m_ChipSurface, b, b.normalX, b.normalY, &m_BackupSurface);
  }
  if (!FadeSteps(&m_BackupSurface, 32, 32, false)) return 0;
  PixBltCopy(&m_ScreenView, &m_BackupSurface, 0, 0, 1280, 720, 0, 0);
  PaintAll();
  return 1;
}

int CBGMMode::FadeOut() {
  PixBltCopy(&m_BackupSurface, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (!FadeSteps(&m_BackupSurface, 224, -32, true)) return 0;
  PixFillRect(&m_ScreenView, 0, 0, 1280, 720, 0);
  PaintAll();
  Sound()->StopChannel(kMusicChannel);
  return 1;
}

int CBGMMode::FadeInSaved() {
  if (!m_bHaveScene) return 1;
  return FadeSteps(&m_SceneView, 32, 32, false);
}

void CBGMMode::PlaySavedMusic() {
  if (!m_szSavedBgm[0]) {
    // The game had no music of its own: nothing plays, and the record of the music no longer
    // names the room's last track, so that a game saved now does not bring it back.
    Sound()->ForgetBgm();
    return;
  }
  char name[sizeof m_szSavedBgm];
  std::memcpy(name, m_szSavedBgm, sizeof name);  // the request may cut the name in place
  Sound()->PlaySoundByKind(0, name, "bgm", 0);
}

void CBGMMode::DrawButton(int i, bool pressed) {
  if (i < 0 || i >= kBgmButtons) return;
  const ModeButton& b = g_BgmButtons[i];
  PixBltCopy(&m_ScreenView, &m_BackSurface, b.x, b.y, b.w, b.h, b.x, b.y);
  const bool hovered = i == m_nHover;
  int sx, sy;
  if (i < kFirstTrack) {
    const bool active = (i == kToggleAll && m_nPlayMode == kAllInOrder) || (i == kToggleRepeat && m_nPlayMode == kRepeat);
    if (active) sx = b.fourthX, sy = b.fourthY;
    else if (!hovered) sx = b.normalX, sy = b.normalY;
    else if (!pressed) sx = b.hoverX, sy = b.hoverY;
    else sx = b.pressedX, sy = b.pressedY;
    Blend(&m_ChipSurface, b, sx, sy, &m_ScreenView);
    return;
  }
  const bool playing = i - kFirstTrack == m_nPlaying;
  if (!hovered) {
    sx = playing ? b.pressedX : b.normalX;
    sy = playing ? b.pressedY : b.normalY;
  } else if (!pressed && !playing) {
    sx = b.hoverX, sy = b.hoverY;
  } else {
    sx = b.pressedX, sy = b.pressedY;
  }
  Blend(&m_TrackSurface, b, sx, sy, &m_ScreenView);
  if (playing) m_bStarted = 1;
}

void CBGMMode::DrawAllButtons() {
  for (int i = 0; i < kBgmButtons; ++i) DrawButton(i, false);
}

int CBGMMode::HitTest() {
  m_nHover = kNone;
  for (int i = 0; i < kBgmButtons; ++i) {
    if (ModeButtonHit(g_BgmButtons[i], m_ptCursor)) {
      m_nHover = i;
      break;
    }
  }
  return m_nHover != m_nPrevHover;
}

void CBGMMode::UpdateHover() {
  if (!HitTest()) return;
  DrawButton(m_nPrevHover, false);
  DrawButton(m_nHover, false);
  m_nPrevHover = m_nHover;
  PaintAll();
}

int CBGMMode::PlayTrack(int track) {
  if (track < 0 || track >= kBgmTracks) return 0;
  const int previous = m_nPlaying;
  // In all-in-order play a track that cannot play counts as ended and the next one is asked for,
  // round the eight tracks at most once.
  const int tries = m_nPlayMode == kAllInOrder ? kBgmTracks : 1;
  bool started = false;
  for (int i = 0; i < tries && !started; ++i) {
    m_nPlaying = (track + i) % kBgmTracks;
    char name[16];
    std::snprintf(name, sizeof name, "%s", g_apszBgmTracks[m_nPlaying]);
    // Looping in repeat mode, once otherwise; the request stops the music that plays first.
    // A request can also answer 1 without loading anything: the music switched off (which the
    // next frame takes up) or a missing file that no archive could hold.
    started = Sound()->PlaySoundByKind(m_nPlayMode == kRepeat ? 0 : 1, name, "bgm", 0) != 0 &&
              (IsBgmPlaying() || !g_bBgmOn);
  }
  if (!started) m_nPlaying = track;
  if (previous != kNone) DrawButton(kFirstTrack + previous, false);
  DrawButton(kFirstTrack + m_nPlaying, false);
  if (!started && m_nPlayMode == kAllInOrder) {
    // No track can play: all in order would ask for them all again at once, and so round and
    // round, telling of every missing file each time. The room falls back to playing the one
    // track, which then counts as ended.
    m_nPlayMode = kOnce;
    DrawButton(kToggleAll, false);
    DrawButton(kToggleRepeat, false);
  }
  return started ? 1 : 0;
}

void CBGMMode::SetPlayMode(int mode) {
  m_nPlayMode = m_nPlayMode == mode ? kOnce : mode;
  DrawButton(kToggleAll, false);
  DrawButton(kToggleRepeat, false);
}

void CBGMMode::OnFrame() {
  UpdateHover();
  if (!g_bBgmOn && m_nPlaying != kNone) {
    // The music is switched off in the settings: everything comes back to rest.
    Sound()->StopChannel(kMusicChannel);
    m_nPlaying = kNone;
    m_bStarted = 0;
    m_nPlayMode = kOnce;
    DrawAllButtons();
    PaintAll();
  }
  // The repeat mode works through the sound's own restart of a looping music at its end; the
  // other modes let the track end and see its channel emptied.
  if (m_nPlayMode == kRepeat) {
    if (g_BgmState.mode == 1) g_BgmState.mode = 2;
    return;
  }
  if (g_BgmState.mode == 2) g_BgmState.mode = 1;
  if (!m_bStarted || IsBgmPlaying()) return;
  if (m_nPlayMode == kOnce) {
    Sound()->StopChannel(kMusicChannel);
    m_nPlaying = kNone;
    m_bStarted = 0;
    DrawAllButtons();
    PaintAll();
  } else {
    PlayTrack(m_nPlaying == kNone || m_nPlaying >= kBgmTracks - 1 ? 0 : m_nPlaying + 1);
    PaintAll();
  }
}

void CBGMMode::OnDecide() {
  const int i = m_nHover;
  if (i != kNone) {
    DrawButton(i, true);
    PaintAll();
    WaitRelease(KM_DECIDE);
  }
  if (i == kToggleAll) {
    SetPlayMode(kAllInOrder);
  } else if (i == kToggleRepeat) {
    SetPlayMode(kRepeat);
  } else if (i == kStop) {
    Sound()->StopChannel(kMusicChannel);
    m_bStarted = 0;
    m_nPlaying = kNone;
    DrawAllButtons();
  } else if (i == kReturn) {
    // A close request during the fade ends the room without the game's music.
    if (FadeOut()) {
      PlaySavedMusic();
      FadeInSaved();
    }
    m_bLoop = 0;
  } else if (i >= kFirstTrack && i < kBgmButtons) {
    PlayTrack(i - kFirstTrack);
  }
  PaintAll();
  while (KeyPressed(KM_DECIDE) && PumpFrame()) {
  }
}

void CBGMMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  if (FadeOut()) {
    PlaySavedMusic();
    FadeInSaved();
  }
  m_bLoop = 0;
  WaitRelease(KM_CANCEL);
}

int CBGMMode::ArrowTarget(int dir) const {
  enum { kUp, kDown, kLeft, kRight };
  const int i = m_nHover;
  if (i < 0 || i >= kBgmButtons) return kFirstTrack;
  if (i < kFirstTrack) {
    if (dir == kUp) return i > 0 ? i - 1 : -1;
    if (dir == kDown) return i < kReturn ? i + 1 : -1;
    return dir == kRight ? kFirstTrack : -1;
  }
  if (dir == kUp) return i > kFirstTrack ? i - 1 : -1;
  if (dir == kDown) return i < kBgmButtons - 1 ? i + 1 : -1;
  return dir == kLeft ? kToggleAll : -1;
}

void CBGMMode::Arrow(int dir) {
  static const int kMasks[4] = {KM_UP, KM_DOWN, KM_LEFT, KM_RIGHT};
  WaitRelease(kMasks[dir]);
  const int t = ArrowTarget(dir);
  if (t >= 0) {
    const ModeButton& b = g_BgmButtons[t];
    SetCursorGamePosXY(&g_cApp, b.x + b.w / 2, b.y + b.h / 2);
  }
  WaitRelease(kMasks[dir]);
}
