/*
 * Shows two pages of settings and puts most changes into effect as they are made. A click goes
 * from OnDecide to DrawItem with act set, which paints the pressed look, changes the item's state
 * and writes the value to the globals, in most cases through m_Work. The font face and window
 * opacity stay in m_Work until Run calls ApplyFontAndOpacity on the way out. SetupPage must fill
 * the items' nState from the settings before a page is drawn, because drawing and hit testing go
 * by nState. Run keeps the picture it found on the screen and puts it back once the loop ends.
 */
#include "screens/CConfigMode.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/CKeyManager.h"
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/display_mode.h"
#include "app/game_calls.h"
#include "app/system_init.h"
#include "gfx/CAntiFont.h"
#include "gfx/FontList.h"
#include "gfx/GrpFile.h"
#include "gfx/VirtualScreen.h"
#include "gfx/pix_blend.h"
#include "gfx/pix_copy.h"
#include "gfx/vs_text.h"
#include "platform/cp932.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_records.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "script/named_node.h"
#include "script/script_context.h"
#include "screens/screen_runner.h"
#include "screens/screen_sound.h"
#include "sound/SoundChannel.h"
#include "sound/VoiceSpeakers.h"
#include "sound/sound_request.h"
#include "sound/sound_state.h"

// Radios: normal / hover / selected. Checks: normal / hover / ticked, ticked and hovered.
#define RADIO(x, y) {x, y, 48, 48, 0, 192, 48, 192, 96, 192, 0, 0, 0, 0}
#define CHECK(x, y) {x, y, 48, 48, 0, 240, 48, 240, 96, 240, 48, 240, 0, 0}
// A slider has no fourth picture: fourthX carries the knob's travel instead, and nFlag is 1 when
// its values grow towards the left. Its nState is the knob's offset in pixels, not a percentage.
#define SLIDER(x, y, rtl) {x, y, 16, 40, 192, 192, 208, 192, 224, 192, CConfigMode::kTravel, 0, 0, rtl}
// The position in this table is the item number used by every switch and group below, so inserting
// or moving a row means renumbering them all. Items 0 and 1 are the tabs, 2 to 23 belong to page 0
// and 24 to 43 to page 1.
const ModeButton g_ConfigItems[CConfigMode::kItemCount] = {
    {32, 27, 232, 64, 0, 0, 0, 64, 0, 128, 0, 0, 0, 0},
    {1016, 27, 232, 64, 232, 0, 232, 64, 232, 128, 0, 0, 0, 0},
    RADIO(128, 154), RADIO(338, 154),
    RADIO(175, 249), RADIO(385, 249),
    RADIO(788, 249), RADIO(998, 249),
    RADIO(97, 342), RADIO(236, 342), RADIO(368, 342), RADIO(482, 342),
    SLIDER(174, 442, 1),
    {182, 538, 330, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {109, 532, 40, 40, 0, 288, 40, 288, 80, 288, 0, 0, 0, 0},
    {533, 532, 40, 40, 0, 328, 40, 328, 80, 328, 0, 0, 0, 0},
    RADIO(998, 342), RADIO(788, 342),
    RADIO(765, 154), RADIO(975, 154),
    {754, 448, 372, 80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    SLIDER(787, 539, 0),
    {329, 652, 248, 64, 128, 368, 128, 432, 128, 496, 0, 0, 0, 0},
    {790, 652, 128, 64, 0, 368, 0, 432, 0, 496, 0, 0, 0, 0},
    SLIDER(196, 154, 1), CHECK(93, 148),
    SLIDER(196, 249, 1), CHECK(93, 245),
    SLIDER(196, 343, 1), CHECK(93, 340),
    RADIO(119, 437), RADIO(347, 437),
    RADIO(56, 531), RADIO(147, 531),
    RADIO(329, 531), RADIO(420, 531),
    SLIDER(883, 154, 1), CHECK(808, 148),
    SLIDER(883, 249, 1), CHECK(808, 245),
    SLIDER(883, 343, 1), CHECK(808, 340),
    {329, 652, 248, 64, 128, 368, 128, 432, 128, 496, 0, 0, 0, 0},
    {790, 652, 128, 64, 0, 368, 0, 432, 0, 496, 0, 0, 0, 0},
};
#undef RADIO
#undef CHECK
#undef SLIDER

namespace {

// A run of neighbouring item numbers of which one is selected at a time.
struct RadioGroup {
  int first, count;
};
// Each group's items in the order of the values they stand for (see GroupValue).
constexpr RadioGroup kGroups[] = {{2, 2}, {4, 2}, {6, 2}, {8, 4}, {16, 2}, {18, 2}, {30, 2}, {32, 2}, {34, 2}};

// Null for an item that is not a radio; SelectRadioOf and DrawRadioGroup rely on that to ignore
// it.
const RadioGroup* GroupOf(int item) {
  for (const RadioGroup& g : kGroups)
    if (item >= g.first && item < g.first + g.count) return &g;
  return nullptr;
}

bool IsSpeakerSlider(int item) { return item == 36 || item == 38 || item == 40; }
bool IsSpeakerCheck(int item) { return item == 37 || item == 39 || item == 41; }

// Every speaker number attached to the item (speaker table B's rows are speakers 0..6, table A's
// follow them).
template <class F>
void ForSpeakersOf(int item, bool slider, F f) {
  for (int i = 0; i < kSpeakerRowsB; ++i)
    if (static_cast<int>(slider ? g_aSpeakerTableB[i].sliderId : g_aSpeakerTableB[i].checkId) == item) f(i);
  for (int i = 0; i < kSpeakerRowsA; ++i)
    if (static_cast<int>(slider ? g_aSpeakerTableA[i].sliderId : g_aSpeakerTableA[i].checkId) == item)
      f(kSpeakerRowsB + i);
}
// Gives -1 when no speaker is attached, in which case SetupPage leaves the item's state alone.
int FirstSpeakerOf(int item, bool slider) {
  int first = -1;
  ForSpeakersOf(item, slider, [&](int s) {
    if (first < 0) first = s;
  });
  return first;
}

int* InTickFlag() { return g_cApp.m_pZor ? &g_cApp.m_pZor->m_bInTick : nullptr; }

void CopyFace(char* dst, const char* src) {
  plat::CopyCut(dst, kSettingFaceSize, src);
}

// The box of the reset question opens inside the one that asks; a nested ask is refused.
int g_bResetAsking = 0;

}  // namespace

CConfigMode::CConfigMode() {
  // The screen works on its own copy of the table because nState changes as the user clicks and
  // drags.
  std::memcpy(m_aItems, g_ConfigItems, sizeof m_aItems);
  m_Work = g_DefaultSettings;
}

CConfigMode::Kind CConfigMode::KindOf(int item) {
  switch (item) {
    case 0: case 1: return kTab;
    case 12: case 21: case 24: case 26: case 28: case 36: case 38: case 40: return kSlider;
    case 13: return kFontBox;
    case 14: case 15: return kArrow;
    case 20: return kSample;
    case 25: case 27: case 29: case 37: case 39: case 41: return kCheck;
    case 22: case 23: case 42: case 43: return kButton;
    // Whatever is not listed above counts as a radio, so a new item of another kind needs its own
    // case here.
    default: return kRadio;
  }
}

// The tabs get -1 because they are drawn and hit on both pages.
int CConfigMode::PageOf(int item) { return item < 2 ? -1 : (item < 24 ? 0 : 1); }

// For a slider that runs right to left, value 100 is at offset 0 and value 25 at about three
// quarters of the travel.
int CConfigMode::SliderOffset(int value, bool rightToLeft) {
  int o = kTravel * value / 100;
  return rightToLeft ? kTravel - o : o;
}
// Both directions drop the remainder, so a value turned into an offset and back need not return
// unchanged unless the travel is a multiple of 100.
int CConfigMode::SliderValue(int offset, bool rightToLeft) {
  return rightToLeft ? 100 * (kTravel - offset) / kTravel : 100 * offset / kTravel;
}

int CConfigMode::Run(const ScreenDesc& vs4, const ScreenDesc& secondary, const ScreenDesc& vs3, const ScreenDesc& vs1,
                     plat::HWND hWnd, CKeyManager* keyManager, IWinHookList* hooks) {
  // A closed screen is refused before anything is hooked or allocated.
  if (m_bClosed) return -1;
  HookIn(hWnd, vs4, keyManager, hooks);
  m_hWndOwner = hWnd;
  m_nResult = -1;  // nothing is painted for a screen that cannot run
  AttachView(&m_ScreenView, vs4);
  AttachView(&m_SecondaryView, secondary);
  AttachView(&m_Vs3View, vs3);
  AttachView(&m_Vs1View, vs1);
  // The chain stops at the first surface that cannot be made; ReleasePictures then clears up
  // whatever was made before it.
  bool made = m_ScreenView.m_pBits &&
              MakeScreenSurface(&m_FoundPicture, 1280, 720, hWnd, "Back Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_BackSurface, 1280, 720, hWnd, "Back Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_ChipSurface, 464, 560, hWnd, "Chip Surface の作成に失敗しました。") &&
              MakeScreenSurface(&m_SampleSurface, 1280, 288, hWnd, "Chip Surface の作成に失敗しました。");
  if (!made) {
    ReleasePictures();
    return -1;
  }
  // Kept so that the caller's picture can be put back when the screen ends.
  PixBltCopy(&m_FoundPicture, &m_ScreenView, 0, 0, 1280, 720, 0, 0);
  if (m_SecondaryView.m_pBits) PixBltCopy(&m_SecondaryView, &m_ScreenView, 0, 0, 1280, 720, 0, 0);

  int* inTick = InTickFlag();
  int keptInTick = inTick ? *inTick : 0;
  // The screen runs its own loop inside its caller's, so the flag is cleared for that time and
  // gets its old value back at the end.
  if (inTick) *inTick = 0;
  m_Font.Create(m_Screen.hdc, 24);
  // The scene without its text while the screen's pictures are read.
  if (m_Vs3View.m_pBits) PixBltCopy(&m_ScreenView, &m_Vs3View, 0, 0, 1280, 720, 0, 0);
  m_nResult = 0;
  PaintAll();
  Execute();

  StopVoice();
  m_Font.Delete();
  m_bActive = 0;
  // The outcome is set aside so that m_nResult can be 0 for the last PaintAll, then restored for
  // the caller.
  const int result = m_nResult;
  m_nResult = 0;  // the found picture is shown whatever the outcome
  PixBltCopy(&m_ScreenView, &m_FoundPicture, 0, 0, 1280, 720, 0, 0);
  ReleasePictures();
  // Has to follow the copy of the found picture: that picture holds the text in the old font and
  // would cover what is redrawn here. A screen that failed changes neither font nor opacity.
  if (result >= 0) ApplyFontAndOpacity();
  PaintAll();
  m_nResult = result;
  if (inTick) *inTick = keptInTick;
  return m_nResult;
}

void CConfigMode::ReleasePictures() {
  for (CBuffer* b : {&m_FoundPicture, &m_BackSurface, &m_ChipSurface, &m_SampleSurface}) {
    b->Release();
    *b = CBuffer();
  }
  // The views get no Release call, since Run merely attached them to screens handed in by its
  // caller.
  m_ScreenView = m_SecondaryView = m_Vs3View = m_Vs1View = CBuffer();
}

void CConfigMode::Init() {
  m_nHover = m_nPrevHover = kNone;
  m_bLoop = 1;
  m_nResult = 0;
  m_bActive = 1;
  // Must come before SetupPage, which sets the items from m_Work.
  ReadSettings();
  m_nPage = 0;
  SetupPage(1);
  for (auto [name, surface] : {std::pair<const char*, CBuffer*>{"cfm_cp.abm", &m_ChipSurface},
                               std::pair<const char*, CBuffer*>{"msgwnd1.abm", &m_SampleSurface}}) {
    size_t size = 0;
    uint8_t* file = ReadGrpFileCmp(name, &size);
    int decoded = file ? GrpDecodeAbm(file, size, surface) : 0;
    // Also reached with null after a failed read, which free accepts.
    std::free(file);
    if (!decoded) {
      m_bLoop = 0;
      m_nResult = -1;
    }
  }
  // Skipped when the page background or one of the two pictures above could not be read.
  if (m_nResult == 0) DrawAll();
}

void CConfigMode::ReadSettings() {
  Settings& w = m_Work;
  CopyFace(w.szFontFace, g_szFontFace);
  w.nScreenMode = g_nScreenMode;
  w.bBgmOn = g_bBgmOn;
  w.bVoiceOn = g_bVoiceOn;
  w.bSeOn = g_bSeOn;
  w.bSkipEffects = g_bSkipEffects;
  w.bSkipReadOnly = g_bSkipReadOnly;
  w.nBgmAtten = g_nBgmAtten;
  w.nVoiceAtten = g_nVoiceAtten;
  w.nSeAtten = g_nSeAtten;
  // The speaker values are copied here, but the speaker sliders and checks read and write the
  // globals directly, so these two arrays do not follow later changes.
  std::memcpy(w.anVoiceAtten, g_anVoiceAtten, sizeof w.anVoiceAtten);
  std::memcpy(w.abVoiceOn, g_abVoiceOn, sizeof w.abVoiceOn);
  w.nTextSpeed = g_nTextSpeed;
  w.nAutoMsPerChar = g_nAutoMsPerChar;
  w.nAutoBaseSec = g_nAutoBaseSec;
  w.nAutoMinSec = g_nAutoMinSec;
  w.nAutoDeadline = g_nAutoDeadline;
  w.nWindowOpacity = g_nWindowOpacity;
  w.bAutoCursor = g_bAutoCursor;
  w.bSoundFades = g_bSoundFades;
  w.bVoiceDucking = g_bVoiceDucking;
  w.bVoiceStopOnAdvance = g_bVoiceStopOnAdvance;
  w.nVoiceFilter = g_nVoiceFilter;
}

void CConfigMode::SelectRadioOf(int item) {
  const RadioGroup* g = GroupOf(item);
  if (!g) return;
  // Clears the rest of the group while setting the item, so exactly one of them is 1 afterwards.
  for (int i = g->first; i < g->first + g->count; ++i) m_aItems[i].nState = i == item ? 1 : 0;
}

void CConfigMode::SetSlider(int item, int value) {
  // Clamped so that a setting out of range cannot put the knob off its track.
  value = std::clamp(value, 0, 100);
  m_aItems[item].nState = SliderOffset(value, m_aItems[item].nFlag != 0);
}

// With takeFace 0 the face already picked in m_Work survives a tab change or a reset; g_szFontFace
// does not have it until the screen is left.
void CConfigMode::SetupPage(int takeFace) {
  char name[32];
  std::snprintf(name, sizeof name, "cfm_bk%01d.bmp", m_nPage);
  if (!GrpLoadBmp(name, &m_BackSurface)) {
    m_bLoop = 0;
    m_nResult = -1;
  }
  const Settings& w = m_Work;
  if (m_nPage == 0) {
    // Every mode other than 0 is shown as full screen.
    SelectRadioOf(w.nScreenMode == 0 ? 2 : 3);
    // Here the second radio stands for 1, whereas in most of the other two-way groups the first
    // one does. WriteRadio keeps the same distinction.
    SelectRadioOf(w.bSkipEffects ? 5 : 4);
    SelectRadioOf(w.bAutoCursor == 1 ? 6 : 7);
    SelectRadioOf(8 + std::clamp(w.nTextSpeed, 0, 3));
    // 200 ms per character is the full scale, so 50 ms gives 25. SetAutoSpeed turns 25 back into
    // 50.
    SetSlider(12, static_cast<int>(static_cast<uint32_t>(w.nAutoMsPerChar) * 100u / 200u));
    if (takeFace) CopyFace(m_Work.szFontFace, g_szFontFace);
    m_nFontIndex = FontListFind(m_Work.szFontFace);
    SelectRadioOf(w.bSkipReadOnly == 1 ? 16 : 17);
    SelectRadioOf(w.bVoiceStopOnAdvance == 1 ? 18 : 19);
    SetSlider(21, w.nWindowOpacity);
  } else {
    SetSlider(24, w.nBgmAtten);
    // A tick means the sound is off, so the state is the opposite of the setting.
    m_aItems[25].nState = w.bBgmOn == 0;
    SetSlider(26, w.nVoiceAtten);
    m_aItems[27].nState = w.bVoiceOn == 0;
    SetSlider(28, w.nSeAtten);
    m_aItems[29].nState = w.bSeOn == 0;
    SelectRadioOf(w.bVoiceDucking == 1 ? 30 : 31);
    // The filter holds two independent bits: bit 0 for items 32 and 33, bit 1 for items 34 and 35.
    SelectRadioOf(w.nVoiceFilter & 1 ? 32 : 33);
    SelectRadioOf(w.nVoiceFilter & 2 ? 34 : 35);
    // The first speaker attached to an item decides it.
    for (int item : {36, 38, 40}) {
      int s = FirstSpeakerOf(item, true);
      if (s >= 0) SetSlider(item, g_anVoiceAtten[s]);
    }
    for (int item : {37, 39, 41}) {
      int s = FirstSpeakerOf(item, false);
      if (s >= 0) m_aItems[item].nState = g_abVoiceOn[s] == 0;
    }
  }
}

void CConfigMode::DrawAll() {
  PixBltCopy(&m_ScreenView, &m_BackSurface, 0, 0, 1280, 720, 0, 0);
  // Goes over both pages' items; DrawItem skips those that are not on the current page.
  for (int i = 0; i < kItemCount; ++i) DrawItem(i, 0);
  PaintAll();
}

// The item pictures are blended onto the screen, so the background has to be put back first or the
// previous look would show through.
void CConfigMode::Restore(int x, int y, int w, int h) { PixBltCopy(&m_ScreenView, &m_BackSurface, x, y, w, h, x, y); }

void CConfigMode::DrawImage(int item, int sx, int sy) {
  const ModeButton& b = m_aItems[item];
  PixBltAlpha(&m_ScreenView, &m_ChipSurface, b.x, b.y, b.w, b.h, sx, sy);
}

// With act 0 this only repaints. With act 1 it also changes the item's state and applies the
// setting, so it must be called once per click and not for a plain refresh.
void CConfigMode::DrawItem(int item, int act) {
  // OnFrame passes the hovered item without checking it, so numbers outside the table are dropped
  // here.
  if (item < 0 || item >= kItemCount) return;
  const int page = PageOf(item);
  if (page >= 0 && page != m_nPage) return;
  const ModeButton& b = m_aItems[item];
  const bool hover = item == m_nHover;
  switch (KindOf(item)) {
    case kTab:
      Restore(b.x, b.y, b.w, b.h);
      if (item == m_nPage) break;  // the page picture already shows its own tab selected
      if (act)
        DrawImage(item, b.pressedX, b.pressedY);
      else if (hover)
        DrawImage(item, b.hoverX, b.hoverY);
      else
        DrawImage(item, b.normalX, b.normalY);
      break;
    case kRadio: DrawRadioGroup(item, act); break;
    case kSlider: DrawSlider(item, act); break;
    case kCheck: DrawToggle(item, act); break;
    case kFontBox: DrawFontName(); break;
    case kSample: DrawWindowSample(); break;
    case kArrow:
      Restore(b.x, b.y, b.w, b.h);
      DrawImage(item, act ? b.pressedX : hover ? b.hoverX : b.normalX, act ? b.pressedY : hover ? b.hoverY : b.normalY);
      if (act) {
        const int n = g_nFontFaceCount;
        // Steps through the font list and wraps at both ends: with 5 faces, going left from 0
        // gives 4 and going right from 4 gives 0. If the face cannot be fetched, the name chosen
        // before stays.
        if (n > 0) {
          m_nFontIndex += item == 14 ? -1 : 1;
          if (m_nFontIndex < 0) m_nFontIndex = n - 1;
          if (m_nFontIndex >= n) m_nFontIndex = 0;
          char face[kFontFaceBufferSize] = {};
          if (FontListGet(m_nFontIndex, face)) CopyFace(m_Work.szFontFace, face);
        }
        DrawFontName();
      }
      break;
    case kButton:
      Restore(b.x, b.y, b.w, b.h);
      DrawImage(item, act ? b.pressedX : hover ? b.hoverX : b.normalX, act ? b.pressedY : hover ? b.hoverY : b.normalY);
      break;
  }
}

void CConfigMode::DrawRadioGroup(int item, int act) {
  const RadioGroup* g = GroupOf(item);
  if (!g) return;
  if (act) SelectRadioOf(item);
  // The whole group is redrawn because the radio selected before has to lose its mark. A selected
  // radio looks the same whether hovered or not, as nState is tested first.
  for (int i = g->first; i < g->first + g->count; ++i) {
    const ModeButton& b = m_aItems[i];
    Restore(b.x, b.y, b.w, b.h);
    if (b.nState == 1)
      DrawImage(i, b.pressedX, b.pressedY);
    else if (i == m_nHover)
      DrawImage(i, b.hoverX, b.hoverY);
    else
      DrawImage(i, b.normalX, b.normalY);
  }
  if (act) WriteRadio(item);
}

// The item must belong to a group, since the pointer is used unchecked; DrawRadioGroup has made
// sure of that.
void CConfigMode::WriteRadio(int item) {
  const RadioGroup* g = GroupOf(item);
  const int index = item - g->first;
  switch (g->first) {
    case 2:
      // Full screen is the scaled mode; a centred full screen stays as it is.
      if (index == 0 || m_Work.nScreenMode == 0) m_Work.nScreenMode = index;
      ApplyScreenMode();
      break;
    case 4: g_bSkipEffects = m_Work.bSkipEffects = index; break;
    case 6:
      g_bAutoCursor = m_Work.bAutoCursor = index == 0;
      if (m_pKeyManager) m_pKeyManager->m_cMouse.m_bEnabled = g_bAutoCursor;
      break;
    case 8: g_nTextSpeed = m_Work.nTextSpeed = index; break;
    case 16: g_bSkipReadOnly = m_Work.bSkipReadOnly = index == 0; break;
    case 18: g_bVoiceStopOnAdvance = m_Work.bVoiceStopOnAdvance = index == 0; break;
    case 30: g_bVoiceDucking = m_Work.bVoiceDucking = index == 0; break;
    case 32:
    case 34: {
      const int bit = g->first == 32 ? 1 : 2;
      // The first radio sets the group's bit and the second clears it without touching the other:
      // filter 3 with item 33 becomes 2.
      m_Work.nVoiceFilter = index == 0 ? (m_Work.nVoiceFilter | bit) : (m_Work.nVoiceFilter & ~bit);
      g_nVoiceFilter = index == 0 ? (g_nVoiceFilter | bit) : (g_nVoiceFilter & ~bit);
      break;
    }
  }
}

void CConfigMode::DrawSlider(int item, int act) {
  const ModeButton& b = m_aItems[item];
  // The strip covers the whole travel plus the knob's width, so the old knob is wiped wherever it
  // stood.
  Restore(b.x, b.y, b.fourthX + b.w, b.h);
  const int kx = b.x + b.nState;
  if (act)
    PixBltAlpha(&m_ScreenView, &m_ChipSurface, kx, b.y, b.w, b.h, b.pressedX, b.pressedY);
  else if (item == m_nHover)
    PixBltAlpha(&m_ScreenView, &m_ChipSurface, kx, b.y, b.w, b.h, b.hoverX, b.hoverY);
  else
    PixBltAlpha(&m_ScreenView, &m_ChipSurface, kx, b.y, b.w, b.h, b.normalX, b.normalY);
  // The value is worked out from the knob's pixel offset, so pressing a knob writes the value it
  // stands at even if it is not moved.
  if (act) WriteSlider(item, SliderValue(b.nState, b.nFlag != 0));
}

// One slider drives both waiting times: 50 gives 100 ms per character and 2 seconds, 30 gives 60
// ms and, rounded down, 1 second.
void CConfigMode::SetAutoSpeed(int p) {
  m_Work.nAutoMsPerChar = std::min(200 * p / 100, 200);
  m_Work.nAutoBaseSec = std::min(4 * p / 100, 4);
}

void CConfigMode::WriteSlider(int item, int value) {
  switch (item) {
    case 12:
      SetAutoSpeed(value);
      g_nAutoMsPerChar = m_Work.nAutoMsPerChar;
      g_nAutoBaseSec = m_Work.nAutoBaseSec;
      break;
    case 21:
      // Only the working copy and the sample change here; g_nWindowOpacity follows on leaving.
      m_Work.nWindowOpacity = value;
      DrawWindowSample();
      break;
    case 24: m_Work.nBgmAtten = value; ApplyBgmVolume(); break;
    case 26: m_Work.nVoiceAtten = value; ApplyVoiceVolume(); break;
    case 28: m_Work.nSeAtten = value; ApplySeVolume(); break;
    default:
      // One slider can stand for several speakers, and all of them get the same value.
      if (IsSpeakerSlider(item)) ForSpeakersOf(item, true, [&](int s) { g_anVoiceAtten[s] = value; });
      break;
  }
}

void CConfigMode::DrawToggle(int item, int act) {
  ModeButton& b = m_aItems[item];
  // Flipped before drawing, so the picture and WriteCheck below both see the new state.
  if (act) b.nState = !b.nState;
  Restore(b.x, b.y, b.w, b.h);
  if (item == m_nHover)
    DrawImage(item, b.nState ? b.fourthX : b.hoverX, b.nState ? b.fourthY : b.hoverY);
  else if (b.nState)
    DrawImage(item, b.pressedX, b.pressedY);
  else
    DrawImage(item, b.normalX, b.normalY);
  if (act) WriteCheck(item);
}

void CConfigMode::WriteCheck(int item) {
  // Ticked means off, so the state is inverted before it is stored.
  const int on = m_aItems[item].nState ? 0 : 1;
  switch (item) {
    case 25: m_Work.bBgmOn = on; ApplyBgmOn(); break;
    case 27: m_Work.bVoiceOn = on; ApplyVoiceOn(); break;
    case 29: m_Work.bSeOn = on; ApplySeOn(); break;
    default:
      if (IsSpeakerCheck(item)) ForSpeakersOf(item, false, [&](int s) { g_abVoiceOn[s] = on; });
      break;
  }
}

void CConfigMode::DrawFontName() {
  const ModeButton& b = m_aItems[13];
  Restore(b.x, b.y, b.w, b.h);
  // The name in its own face, then the screen's font handed back to the renderer.
  plat::LOGFONTA lf = m_Font.m_lfSaved;
  lf.lfHeight = 24;
  std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
  plat::CopyCut(lf.lfFaceName, sizeof lf.lfFaceName, m_Work.szFontFace);
  plat::HDC dc = m_Screen.hdc;
  plat::HFONT font = plat::CreateFontIndirectA(&lf);
  // The font is selected into the screen's context only when both exist; otherwise old stays null
  // and nothing is put back later.
  plat::HGDIOBJ old = dc && font ? plat::SelectObject(dc, font) : nullptr;
  g_AntiFont.SetFont(&lf, dc);
  if (m_ScreenView.m_pBits)
    g_AntiFont.DrawText(b.x + 2, m_Work.szFontFace, m_ScreenView.m_pBits, 0xFFFFFF, b.y + 2,
                        static_cast<int>(std::strlen(m_Work.szFontFace)));
  // The old font goes back first, because GDI must not delete a font that is still selected into a
  // context.
  if (dc && old) plat::SelectObject(dc, old);
  if (font) plat::DeleteObject(font);
  // g_AntiFont is shared, so leaving the previewed face in it would change the text drawn next.
  plat::LOGFONTA screen = m_Font.m_lfSaved;
  screen.lfHeight = 24;
  std::memset(screen.lfFaceName, 0, sizeof screen.lfFaceName);
  std::strncpy(screen.lfFaceName, "ＭＳ ゴシック", sizeof screen.lfFaceName - 1);
  g_AntiFont.SetFont(&screen, dc);
}

void CConfigMode::DrawWindowSample() {
  const ModeButton& b = m_aItems[20];
  // The sample window is blended over a piece of this view when there is one, otherwise over the
  // page background. Either way the old sample is covered first, so repeated drags do not add up.
  if (m_Vs1View.m_pBits)
    PixBltCopy(&m_ScreenView, &m_Vs1View, b.x, b.y, b.w, b.h, 465, 623);
  else
    Restore(b.x, b.y, b.w, b.h);
  // Scales 0 to 100 to 0 to 255, rounding down: 50 gives 127.
  const int opacity = static_cast<int>(static_cast<uint32_t>(m_Work.nWindowOpacity) * 255u / 100u);
  PixBltAlphaOpacity(&m_ScreenView, &m_SampleSurface, b.x, b.y, b.w, b.h, 479, 93, opacity);
}

void CConfigMode::ApplyScreenMode() { SetScreenMode(m_hWndOwner, m_Work.nScreenMode, 0); }

void CConfigMode::ApplyBgmVolume() {
  g_nBgmAtten = m_Work.nBgmAtten;
  // The global is set even without sound; only the channel call depends on it being ready.
  if (g_bSoundReady) SetChannelVolume(g_nBgmAtten, 0, &g_Sound);
  if (m_pMoviePlayer) m_pMoviePlayer->SetVolume(g_nBgmAtten);
}

// Switching off stores the current music in the script variable "bgm" and then stops the channel;
// switching on starts what that variable names. The variable's type decides whether a name ('$')
// or a number ('%') is stored.
void CConfigMode::ApplyBgmOn() {
  g_bBgmOn = m_Work.bBgmOn;
  NamedNode* bgm = NamedListFind(&g_RootContext.m_Vars, "bgm");
  if (!g_bBgmOn) {
    if (bgm && bgm->m_cType == '$') {
      // A block of its own for the name: the variable's old one may be shorter than the name.
      char name[sizeof g_BgmState.name + 1] = {};
      // The buffer is one byte longer than the field and zeroed, so the name is terminated even
      // when it fills the field.
      std::memcpy(name, g_BgmState.name, sizeof g_BgmState.name);
      NodeSetString(bgm, name);
    } else if (bgm && bgm->m_cType == '%') {
      NodeSetInt(bgm, static_cast<int32_t>(g_BgmState.hold));
    }
    // Comes after the variable is written, so the name is saved whatever stopping does to
    // g_BgmState.
    if (g_BgmState.name[0] != '\0') g_GameCalls.sound->StopChannel(0);
  } else if (bgm && bgm->m_cType == '$' && bgm->m_pValue && static_cast<const char*>(bgm->m_pValue)[0] != '\0' &&
             g_BgmState.mode == 2) {
    // Reached only for a string variable that is not empty while the state's mode is 2; otherwise
    // the music stays silent.
    char name[260] = {};
    std::strncpy(name, static_cast<const char*>(bgm->m_pValue), sizeof name - 1);
    g_GameCalls.sound->PlaySoundByKind(0, name, "bgm", 0);
  }
  if (m_pMoviePlayer) m_pMoviePlayer->ApplyMusicSwitch(g_bBgmOn);
}

void CConfigMode::ApplyVoiceVolume() {
  g_nVoiceAtten = m_Work.nVoiceAtten;
  if (g_bSoundReady) SetChannelVolume(g_nVoiceAtten, 2, &g_Sound);
}

void CConfigMode::ApplyVoiceOn() {
  g_bVoiceOn = m_Work.bVoiceOn;
  // Switching off cuts the voice now playing, while switching on starts nothing by itself.
  if (!g_bVoiceOn) {
    StopVoice();
    g_GameCalls.sound->StopChannel(2);
  }
}

void CConfigMode::ApplySeVolume() {
  g_nSeAtten = m_Work.nSeAtten;
  if (g_bSoundReady) {
    // Sound effects use channels 1 and 3, and one setting governs both.
    SetChannelVolume(g_nSeAtten, 1, &g_Sound);
    SetChannelVolume(g_nSeAtten, 3, &g_Sound);
  }
}

void CConfigMode::ApplySeOn() {
  g_bSeOn = m_Work.bSeOn;
  if (!g_bSeOn) {
    g_GameCalls.sound->StopChannel(1);
    StopSeSlot0();
  } else if (g_EnvState.name[0] != '\0' && g_EnvState.mode == 2) {
    char name[sizeof g_EnvState.name + 1] = {};
    std::memcpy(name, g_EnvState.name, sizeof g_EnvState.name);
    g_GameCalls.sound->PlaySoundByKind(0, name, "env", 0);
  }
}

void CConfigMode::ResetToDefaults() {
  // Replaces the whole working copy and then passes the values on one by one. The items' nState is
  // not touched, so the caller has to run SetupPage before drawing the page again.
  m_Work = g_DefaultSettings;
  ApplyScreenMode();
  g_bSkipEffects = m_Work.bSkipEffects;
  g_bAutoCursor = m_Work.bAutoCursor;
  if (m_pKeyManager) m_pKeyManager->m_cMouse.m_bEnabled = g_bAutoCursor;
  g_nTextSpeed = m_Work.nTextSpeed;
  g_nAutoMsPerChar = m_Work.nAutoMsPerChar;
  g_nAutoBaseSec = m_Work.nAutoBaseSec;
  g_bSkipReadOnly = m_Work.bSkipReadOnly;
  g_bVoiceStopOnAdvance = m_Work.bVoiceStopOnAdvance;
  // Each volume comes before its switch, so music restarted by ApplyBgmOn already finds the
  // default level in g_nBgmAtten.
  ApplyBgmVolume();
  ApplyBgmOn();
  ApplyVoiceVolume();
  ApplyVoiceOn();
  ApplySeVolume();
  ApplySeOn();
  g_bVoiceDucking = m_Work.bVoiceDucking;
  g_nVoiceFilter = m_Work.nVoiceFilter;
  std::memcpy(g_anVoiceAtten, m_Work.anVoiceAtten, sizeof g_anVoiceAtten);
  std::memcpy(g_abVoiceOn, m_Work.abVoiceOn, sizeof g_abVoiceOn);
  // The face and the opacity of the working copy take effect on leaving.
}

void CConfigMode::ApplyFontAndOpacity() {
  // Returns without redrawing when nothing changed; face names that differ only in case count as
  // equal.
  if (strcasecmp(g_szFontFace, m_Work.szFontFace) == 0 && g_nWindowOpacity == m_Work.nWindowOpacity) return;
  CopyFace(g_szFontFace, m_Work.szFontFace);
  g_nWindowOpacity = m_Work.nWindowOpacity;
  if (g_pVs4) {
    vsReleaseFont(g_pVs4);
    vsSetFont(g_pVs4, g_szFontFace, g_nFontHeight);
    // The advance is read after vsSetFont, since it depends on the font just set.
    g_nFontWidth = g_AntiFont.m_nAdvance;
  }
  // The text on display was drawn with the old font and opacity, so it is drawn again: the backlog
  // page if that is open, otherwise the message window if it is shown.
  if (g_nPendState == PND_BACKLOG) {
    DrawBacklogPage();
  } else if (MessageWindow* w = CurrentWindow(); w && w->m_nState == kWndShown) {
    RedrawMessageText(nullptr, 1);
  }
}

// Gives 2 when the box is already open and -1 when it has been closed for good; otherwise the
// box's own result.
int CConfigMode::RunYesNoBox() {
  if (m_bMsgBusy) return 2;
  if (m_MsgMode.m_bClosed) return -1;
  m_bMsgBusy = 1;
  m_MsgMode.m_pFadeTable = m_pFadeTable;
  TranscriptScreen(&m_MsgMode, "open");
  const int result = m_MsgMode.Run(3, m_Screen, m_hWnd, m_pKeyManager, nullptr, m_pHookList);
  TranscriptScreen(&m_MsgMode, std::to_string(result));
  UnhookScreen(&m_MsgMode);
  m_bMsgBusy = 0;
  return result;
}

int CConfigMode::ConfirmReset() {
  if (g_bResetAsking) return 0;
  g_bResetAsking = 1;
  int answer = RunYesNoBox();
  // The system's message box steps in when the screen's own box cannot run. Its OK button is 1,
  // the same number that stands for yes below.
  if (answer == -1) answer = plat::MessageBox(m_hWnd, "初期化してもよろしいですか？", "確認", plat::MB_OKCANCEL);
  g_bResetAsking = 0;
  // Only 1 resets, so a busy box, a cancel or a failure all leave the settings alone.
  if (answer != 1) return 0;
  ResetToDefaults();
  return 1;
}

int CConfigMode::HitTest() {
  m_nHover = kNone;
  for (int i = 0; i < kItemCount; ++i) {
    const int page = PageOf(i);
    if (page >= 0 && page != m_nPage) continue;
    ModeButton b = m_aItems[i];
    // The test uses a copy moved to where the knob stands, so only the knob counts as hit. A click
    // elsewhere on the track hits nothing and reaches BeginSliderDrag.
    if (KindOf(i) == kSlider) b.x += b.nState;
    if (ModeButtonHit(b, m_ptCursor)) {
      m_nHover = i;
      break;
    }
  }
  // Tells OnFrame whether the hovered item changed, so a resting cursor causes no repaint.
  return m_nHover != m_nPrevHover;
}

void CConfigMode::OnFrame() {
  if (!HitTest()) return;
  // m_nHover already holds the new item, so the old one is painted in its normal look.
  DrawItem(m_nPrevHover, 0);
  DrawItem(m_nHover, 0);
  m_nPrevHover = m_nHover;
  PaintAll();
}

// Waiting for the decide key doubles as the drag loop: while the key is held, the slider under
// m_nHover follows the cursor. It ends early when PumpFrame reports that the screen should stop.
void CConfigMode::WaitRelease(int mask) {
  if (mask != KM_DECIDE) {
    IProgMode::WaitRelease(mask);
    return;
  }
  while (KeyPressed(KM_DECIDE)) {
    DragSlider();
    if (!PumpFrame()) return;
  }
}

void CConfigMode::OnDecide() {
  const int item = m_nHover;
  if (item == 22 || item == 42) {
    DrawItem(item, 1);
    PaintAll();
    WaitRelease(KM_DECIDE);
    ConfirmReset();
    // Brings the items in line with m_Work, needed after a reset and harmless when the question
    // was declined.
    SetupPage(0);
    DrawAll();
  } else if (item == 0 || item == 1) {
    if (item != m_nPage) {
      DrawItem(item, 1);
      PaintAll();
      WaitRelease(KM_DECIDE);
      // The page changes after the release, so the pressed tab stays visible while the button is
      // held.
      m_nPage = item;
      SetupPage(0);
      DrawAll();
    }
  } else if (item == 23 || item == 43) {
    DrawItem(item, 1);
    PaintAll();
    WaitRelease(KM_DECIDE);
    m_bLoop = 0;
  } else if (item == kNone) {
    BeginSliderDrag();
  } else {
    // For a slider this writes the current value first, and the wait below then does the dragging.
    DrawItem(item, 1);
    PaintAll();
    WaitRelease(KM_DECIDE);
  }
  PaintAll();
  WaitRelease(KM_DECIDE);
}

// Lets a press on the bare track grab the slider. Returns 1 if a track was hit, 0 if not.
int CConfigMode::BeginSliderDrag() {
  for (int i = 0; i < kItemCount; ++i) {
    if (KindOf(i) != kSlider || PageOf(i) != m_nPage) continue;
    const ModeButton& b = m_aItems[i];
    if (m_ptCursor.x < b.x || m_ptCursor.x > b.x + b.fourthX + b.w - 1 || m_ptCursor.y < b.y ||
        m_ptCursor.y > b.y + b.h - 1)
      continue;
    m_aItems[i].nState = std::clamp(static_cast<int>(m_ptCursor.x - b.x), 0, static_cast<int>(kTravel));
    // DragSlider works on the hovered item, so the slider has to become that first.
    m_nHover = i;
    DragSlider();
    PaintAll();
    WaitRelease(KM_DECIDE);
    return 1;
  }
  return 0;
}

void CConfigMode::DragSlider() {
  if (m_nHover == kNone || KindOf(m_nHover) != kSlider) return;
  const int item = m_nHover;
  plat::POINT p{0, 0};
  GetCursorGamePosNow(&g_cApp, &p);
  const ModeButton& b = m_aItems[item];
  // Takes off 8, half the knob's 16 pixels, so the knob is centred on the cursor. The clamp holds
  // the value at 0 or 100 when the cursor runs past the ends.
  int v = std::clamp(static_cast<int>((p.x - 8 - b.x) * 100 / kTravel), 0, 100);
  // Mirrored for right to left: 30 percent along the track means 70.
  if (b.nFlag) v = 100 - v;
  SetSlider(item, v);
  Restore(b.x, b.y, b.fourthX + b.w, b.h);
  PixBltAlpha(&m_ScreenView, &m_ChipSurface, b.x + b.nState, b.y, b.w, b.h, b.pressedX, b.pressedY);
  // The opacity sample is redrawn before PaintAll so that it appears together with the knob. That
  // is also why item 21 is left out of the write below.
  if (item == 21) {
    m_Work.nWindowOpacity = v;
    DrawWindowSample();
  }
  PaintAll();
  if (item != 21) WriteSlider(item, v);
}

void CConfigMode::OnCancel() {
  WaitRelease(KM_CANCEL);
  // Cancelling does not undo anything: m_nResult is untouched, so Run still applies the chosen
  // face and opacity as it does after the closing button.
  m_bLoop = 0;
  WaitRelease(KM_CANCEL);
}

plat::LRESULT CConfigMode::OnMessage(plat::HWND hWnd, plat::UINT msg, plat::WPARAM wParam, plat::LPARAM lParam) {
  static int s_bInside = 0;
  if (msg == plat::WM_KEYUP && wParam == plat::VK_ESCAPE) {
    // The game object has just returned to window mode.
    if (m_bLoop && m_nPage == 0 && !s_bInside) {
      // Keeps a second Escape message that arrives during the repaint from entering again.
      s_bInside = 1;
      m_Work.nScreenMode = 0;
      SelectRadioOf(2);
      // Drawn with act 0, because the mode has already changed and WriteRadio would set it a
      // second time.
      DrawItem(2, 0);
      PaintAll();
      s_bInside = 0;
    }
    return 0;
  }
  if (msg == plat::WM_SYSCOMMAND) {
    // Windows uses the low four bits of this parameter itself; a double click on the title bar
    // arrives as SC_MAXIMIZE + 2.
    if (wParam != plat::SC_MAXIMIZE && wParam != plat::SC_MAXIMIZE + 2) return 0;
    if (m_bLoop && m_nPage == 0) {
      m_Work.nScreenMode = 1;
      SelectRadioOf(3);
      DrawItem(3, 0);
      PaintAll();
    }
    return 1;
  }
  return IProgMode::OnMessage(hWnd, msg, wParam, lParam);
}
