// A checked save put back into the running game, in the order the story needs it: sounds
// stopped, the header and lists, the tables entry by entry, the script reloaded, the layers
// rebuilt, the backlog set to the page shown, and the 500 ms cross-fade from the old picture.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "app/CZorBase.h"
#include "base/globals.h"
#include "base/heap.h"
#include "base/program_clock.h"
#include "base/setting_globals.h"
#include "gfx/GrpLoad.h"
#include "gfx/VirtualScreen.h"
#include "platform/cp932.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "save/game_save.h"
#include "save/read_already_dat.h"
#include "scene/CWeather.h"
#include "scene/backlog.h"
#include "scene/choices.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_frame.h"
#include "scene/scene_seams.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "scene/text_breaks.h"
#include "script/cmd_system.h"
#include "script/scr_load.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "sound/SoundChannel.h"
#include "sound/sound_state.h"

namespace {

// The saved page is what the window showed: the speaker's label and the line ends the typewriter
// added are in it, and earlier lines of the same page too, while the rebuilt statement text has
// none of these. A page that already holds the statement's text (case aside) is kept as it was;
// copying the bare statement over it would lose the name plate and put the cursor back on the
// text's own line, where a choice list that follows would then be laid out.
bool PageHolds(const char* page, const char* text) {
  // The cast to unsigned char comes first because tolower is undefined for negative values, and
  // the bytes of a CP932 character can be negative in a plain char.
  const auto fold = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  // An empty text has n = 0 and counts as held by any page that is not itself empty; the caller
  // therefore tests for an empty statement before asking.
  const size_t n = std::strlen(text);
  for (const char* p = page; *p != '\0'; p += MsgCharLen(p)) {  // whole characters only
    size_t i = 0;
    while (i < n && p[i] != '\0' && fold(p[i]) == fold(text[i])) ++i;
    if (i == n) return true;
  }
  return false;
}

// N is taken from the array itself, so this works for array fields only. The log line and the text
// buffer are reached through pointers and call CopyCut with their sizes instead.
template <size_t N>
void Put(char (&dst)[N], const std::string& s) {
  plat::CopyCut(dst, N, s.c_str());
}

// The reverse of VarOf in the capture: the node is made according to the type character. Numbers
// are appended without a value and their 32 stored bits are then set as they are. A container is
// appended empty and its items are added to its own list by the recursive call, in saved order.
void AppendVar(NamedList* list, const StagedVar& v) {
  const int32_t bits = static_cast<int32_t>(v.bits);
  switch (v.type) {
    case '%':
    case '!': {
      NamedNode* n = NamedListAppend(v.name.c_str(), list, static_cast<char>(v.type), nullptr);
      NodeSetBits(n, static_cast<char>(v.type), v.bits);
      break;
    }
    case '$': NamedListAppend(v.name.c_str(), list, '$', v.text.c_str()); break;
    case '*': {
      NamedNode* n = NamedListAppend(v.name.c_str(), list, '*', nullptr);
      for (const StagedVar& item : v.items) AppendVar(NodeList(n), item);
      break;
    }
    default: NamedListAppend(v.name.c_str(), list, static_cast<char>(v.type), &bits); break;
  }
}

// Empties the frame stack and builds it again from the first frame to the last. "top" and "wh"
// become a single number node, while other frames become a container whose items all bear the
// frame's own name.
void RestoreFrames(const std::vector<StagedFrame>& frames) {
  NamedList* stack = &g_RootContext.m_Frames;
  NamedListFree(stack);
  for (const StagedFrame& f : frames) {
    if (f.name == "top" || f.name == "wh") {
      // The file holds no number for "top", so its node is given 0; "wh" gets the stored one.
      const int32_t v = f.name == "top" ? 0 : f.n;
      NamedListAppend(f.name.c_str(), stack, '%', &v);
      continue;
    }
    NamedList* items = NodeList(NamedListAppend(f.name.c_str(), stack, '*', nullptr));
    const char* name = f.name.c_str();
    // The order of the items is a contract, as CaptureGameSave reads them back by index: "jsb" is
    // s1, n and "gsb" is s1, s2, n, s3. Moving one of these appends would make the next save mix
    // the fields up.
    NamedListAppend(name, items, '$', f.s1.c_str());
    if (f.name == "gsb") NamedListAppend(name, items, '$', f.s2.c_str());
    NamedListAppend(name, items, '%', &f.n);
    if (f.name == "gsb") NamedListAppend(name, items, '$', f.s3.c_str());
  }
}

// A picture loaded by name into the record (or the record's name emptied).
void LoadOrClear(GrpImage* image, const std::string& name, int mode, int filter, int trueColour) {
  // The name is emptied along with the picture because RebuildLayers and the capture take a record
  // with an empty name as unused.
  if (name.empty()) {
    GrpImageRelease(image);
    image->m_szName[0] = '\0';
    return;
  }
  GrpLoad(image, name.c_str(), mode, g_pGrpArc, filter, trueColour);
}

// Position and cells are written after the load, so the saved values stand whatever the load left
// in the record.
void RestoreIcon(GrpImage* image, const StagedIcon& icon) {
  LoadOrClear(image, icon.name, 0, 0, 0);
  image->m_nX = icon.x;
  image->m_nY = icon.y;
  image->m_nCellsM1 = icon.cellsM1;
  image->m_nCurCell = 0;
}

// Writes the saved values over a window that already exists. A save without a frame clears the
// window's frame, but missing prompts or buttons leave those the window has now.
void RestoreWindow(MessageWindow* w, const StagedWindow& s) {
  w->m_nX = s.x, w->m_nY = s.y, w->m_nW = s.w, w->m_nH = s.h;
  w->m_nState = s.state;
  w->m_nAreaLeft = s.areaLeft, w->m_nAreaTop = s.areaTop, w->m_nAreaW = s.areaW, w->m_nAreaH = s.areaH;
  w->m_nToneR = s.toneR, w->m_nToneG = s.toneG, w->m_nToneB = s.toneB;
  // The player's opacity setting wins over the one stored.
  w->m_nOpacity = static_cast<uint8_t>(g_nWindowOpacity);
  w->m_nOriginX = s.originX, w->m_nOriginY = s.originY;
  w->m_nLineGap = s.lineGap, w->m_nCharGap = s.charGap, w->m_nLines = s.lines, w->m_nColumns = s.columns;
  if (s.frame.present) {
    RestoreIcon(&w->m_Frame, s.frame);
    // The file stores no cell count for a frame, so the field is set to 0 here instead of being
    // taken from the icon.
    w->m_Frame.m_nCellsM1 = 0;
  } else {
    GrpImageRelease(&w->m_Frame);
    w->m_Frame = GrpImage{};
  }
  if (s.pagePrompt.present) {
    RestoreIcon(&w->m_PagePrompt.m_Image, s.pagePrompt);
    w->m_PagePrompt.m_nPlacement = s.pagePrompt.placement;
  }
  if (s.linePrompt.present) RestoreIcon(&w->m_LinePrompt.m_Image, s.linePrompt);
  if (!s.hasButtons) return;
  // The old buttons must go before the list is rebuilt: the first new button overwrites the list
  // head, and after that the old ones could no longer be reached.
  ReleaseWindowButtons(w);
  // tail points at the pointer to fill next, first the list head and then the m_pNext of the
  // button just added. This keeps the saved order and needs no special case for the first button.
  ButtonSlot** tail = &w->m_pButtons;
  for (const StagedWindowButton& t : s.buttons) {
    // Value-initialised inside memory from ZorAlloc. Nothing below writes the last button's
    // m_pNext, so the end of the list rests on this initialisation.
    auto* b = new (ZorAlloc(sizeof(ButtonSlot))) ButtonSlot{};
    // A button without a picture still gets its record, so the number and order of the buttons
    // stay as saved.
    if (!t.picture.empty()) {
      GrpLoad(&b->m_Image, t.picture.c_str(), 0, g_pGrpArc, 0, 0);
      Put(b->m_szAction, t.action);
      b->m_Image.m_nX = t.x;
      b->m_Image.m_nY = t.y;
      if (!t.picture2.empty()) {
        b->m_pImage2 = new (ZorAlloc(sizeof(GrpImage))) GrpImage{};
        GrpLoad(b->m_pImage2, t.picture2.c_str(), 0, g_pGrpArc, 0, 0);
        b->m_pImage2->m_nCellsM1 = 0;
        b->m_pImage2->m_nClass = 1;
        b->m_pImage2->m_nX = t.x2;
        b->m_pImage2->m_nY = t.y2;
      }
    }
    b->m_Image.m_nCellsM1 = 2;
    b->m_Image.m_nCurCell = 0;
    *tail = b;
    tail = &b->m_pNext;
  }
}

void RestoreBuf(const StagedBuf& b) {
  if (CZorBase* zor = SceneZor()) {
    zor->m_nRasterState = b.rasterState;
    zor->m_nRasterKind = b.rasterKind;
    zor->m_bReadAlreadyMark = b.readAlreadyMark;
    zor->m_nButtonCancel = b.buttonCancel;
  }
  g_nFillColor = b.fillColor;
  if (b.weatherState == 0) {
    g_cWeather.m_nState = 0;
    g_cWeather.m_nMode = 3;
  } else if (b.weatherState == 1) {
    g_cWeather.m_nState = 1;
    // The stored kind is not range-checked by the parser, so it is wrapped into 0 to 2 here: -1
    // becomes 2, 3 becomes 0, and 1 stays 1.
    g_cWeather.m_nKind = b.weatherKind < 0 ? 2 : b.weatherKind > 2 ? 0 : b.weatherKind;
    g_cWeather.m_nMode = 3;
    g_cWeather.m_nAlpha = 255;
    g_cWeather.SetParticleSizes();
    g_cWeather.ResetParticles();
  } else if (b.weatherState == 2 && g_cWeather.m_nState == 1) {
    // State 2 is taken over only when the weather is in state 1 at this moment; otherwise the
    // current state is left alone. The overlay below follows the same rule.
    g_cWeather.m_nState = 2;
  }
  if (b.overlayState == 0) {
    g_cOverlay.m_nState = 0;
  } else if (b.overlayState == 1) {
    g_cOverlay.Open(b.overlayName.c_str());
  } else if (b.overlayState == 2 && g_cOverlay.m_nState == 1) {
    g_cOverlay.m_nState = 2;
  }
  // Set after Open, so that the saved steps are the ones that remain, and set whichever overlay
  // state was stored.
  g_cOverlay.m_nStepX = b.overlayA;
  g_cOverlay.m_nStepY = b.overlayB;
}

// The filled part of a gauge of direction 0 into vs2 (value / maximum of its width).
void FillGauge(const Gauge* g) {
  // The gauge's numbers come from the file unchecked. A maximum of 0 has to stop here, since it is
  // the divisor below.
  if (!g_pVs2 || !g_pVs2->m_pBits || g->m_nW <= 0 || g->m_nH <= 0 || g->m_nMax <= 0) return;
  const int x1 = std::max<int>(g->m_nX, 0), y1 = std::max<int>(g->m_nY, 0);
  const int y2 = std::min(g->m_nY + g->m_nH - 1, kVsHeight - 1);
  const int value = std::clamp<int>(g->m_nValue, 0, g->m_nMax);
  // The last filled column, inclusive. With x 10, width 200 and value 50 of 100 it is 10 + 50 *
  // 200 / 100 - 1 = 109, which makes 100 columns. Value 0 gives 9, left of x1, and nothing is
  // drawn.
  const int right = std::min(g->m_nX + value * g->m_nW / g->m_nMax - 1, kVsWidth - 1);
  if (right < x1 || y2 < y1) return;
  // Rows are turned over: row y becomes kVsHeight - 1 - y, so the lower edge y2 gives the smaller
  // number and is passed first.
  const ScreenRect r{x1, kVsHeight - 1 - y2, right, kVsHeight - 1 - y1};
  PixFillOrTintRect(&r, g->m_nTint, g->m_nR, g_pVs2->m_pBits, g_pVs2->m_pBits, g->m_nG, g->m_nB);
}

// Paints vs2 from back to front: sprite 0 as the background, then the buttons, the shown gauges,
// and the sprites from 1 upwards. Changing the order changes what covers what.
void RebuildLayers() {
  if (!g_pVs2) return;
  // Both layers start from the fill colour: a background with translucent pixels would otherwise
  // show what the game drew before the load.
  vsClear(g_pVs2, g_nFillColor);
  if (g_pVs1) vsClear(g_pVs1, g_nFillColor);
  if (GrpImage* bg = SpriteAt(0); bg && bg->m_szName[0])
    DrawSprite(bg, bg->m_nX, bg->m_nY, g_pVs2, bg->m_nCurCell, bg->m_nCellsM1, 255, 0, 0);
  for (int i = 0; ButtonSlot* b = ButtonAt(i); ++i) {
    if (!b->m_Image.m_szName[0]) {
      b->m_Image.m_nCurCell = kBtnOff;
      continue;
    }
    b->m_Image.m_nCurCell = kBtnActive;
    DrawSprite(&b->m_Image, b->m_Image.m_nX, b->m_Image.m_nY, g_pVs2, 0, b->m_Image.m_nCellsM1, 255, 0, 0);
    DrawButtonCaption(b, g_pVs2);
  }
  for (int i = 0; Gauge* g = GaugeAt(i); ++i) {
    if (!g->m_bShown) continue;
    if (g->m_nDir == 0) FillGauge(g);
    else if (g->m_nDir < 0 || g->m_nDir > 3)
      plat::MessageBox(g_hWnd, "ゲージに設定された方向が不正です。", "デバッグ", plat::MB_OK);
  }
  for (int i = 1; GrpImage* s = SpriteAt(i); ++i)
    if (s->m_szName[0]) DrawSprite(s, s->m_nX, s->m_nY, g_pVs2, s->m_nCurCell, s->m_nCellsM1, 255, 0, 0);
}

}  // namespace

// The stage must already fit the tables, as ParseGameSave ensures with the limits from
// CurrentGameSaveLimits: the entries are fetched by index below and used without a null check.
// There is no way to fail or turn back once this has begun.
void ApplyGameSave(const GameSaveStage& s, int slot) {
  ResetMessageAfterLoad();
  for (int ch = 0; ch <= 18; ++ch) StopSound(ch);
  g_nSkipState = SKIP_NORMAL;

  plat::CopyCut(g_szMemo, 64, s.memo.c_str());
  Put(g_szSaveComment, s.comment);
  Put(g_szScriptFile, s.scriptFile);
  Put(g_szLabel, s.label);
  plat::CopyCut(g_pLogLine, kLogLineSize, s.logLine.c_str());
  // The page's statement text; the position is set again once the script is back.
  g_RootContext.m_pTextMark = g_RootContext.m_pTextPos = g_pTextBuffer;
  plat::CopyCut(g_pTextBuffer, kTextBufferSize, s.markText.c_str());
  g_BgmState.mode = s.bgm.mode;
  g_BgmState.hold = s.bgm.hold;
  Put(g_BgmState.name, s.bgm.name);
  g_SeState.mode = s.se.mode;
  Put(g_SeState.name, s.se.name);
  g_EnvState.mode = s.env.mode;
  Put(g_EnvState.name, s.env.name);
  g_nColorFilter = s.colorFilter;
  g_nCurWindow = s.curWindow;
  g_nScriptMode = s.scriptMode;

  RestoreFrames(s.frames);
  // Each list is emptied before it is filled; otherwise variables set since the save would stay
  // beside the saved ones.
  NamedListFree(&g_RootContext.m_Vars);
  for (const StagedVar& v : s.vars) AppendVar(&g_RootContext.m_Vars, v);
  NamedListFree(g_pConstants);
  for (const StagedVar& v : s.constants) AppendVar(g_pConstants, v);

  g_nChoiceCount = static_cast<int32_t>(s.choices.size());
  for (size_t i = 0; i < s.choices.size(); ++i) {
    ChoiceItem* c = g_ppChoices[i];
    c->x = s.choices[i].x, c->y = s.choices[i].y, c->w = s.choices[i].w, c->h = s.choices[i].h;
    Put(c->text, s.choices[i].text);
  }
  for (size_t i = 0; i < s.windows.size(); ++i) RestoreWindow(WindowAt(static_cast<int>(i)), s.windows[i]);
  for (size_t i = 0; i < s.sprites.size(); ++i) {
    GrpImage* p = SpriteAt(static_cast<int>(i));
    const StagedSprite& t = s.sprites[i];
    // An unused sprite is cleared but still gets the remaining fields, because its place in the
    // saved list is its number in the table.
    LoadOrClear(p, t.name, 0, 1, 1);
    p->m_nX = t.x, p->m_nY = t.y, p->m_nCellsM1 = t.cellsM1, p->m_nCurCell = t.curCell;
    p->m_nClass = static_cast<uint8_t>(t.cls);
    p->m_nBlend = static_cast<uint8_t>(t.blend);
    p->m_nAlign = static_cast<uint8_t>(t.align);
    p->m_nCurSeq = t.curSeq;
  }
  // This sets g_nFillColor, so it has to run before RebuildLayers clears the layers with that
  // colour.
  RestoreBuf(s.buf);
  for (size_t i = 0; i < s.buttons.size(); ++i) {
    ButtonSlot* b = ButtonAt(static_cast<int>(i));
    const StagedButton& t = s.buttons[i];
    LoadOrClear(&b->m_Image, t.name, 3, 0, 0);
    b->m_Image.m_nX = t.x, b->m_Image.m_nY = t.y;
    b->m_Image.m_nCellsM1 = 2;
    b->m_Image.m_nCurCell = 0;
    Put(b->m_szCaption, t.caption);
    b->m_nCaptionX = t.captionX, b->m_nCaptionY = t.captionY;
  }
  for (size_t i = 0; i < s.gauges.size(); ++i) {
    Gauge* g = GaugeAt(static_cast<int>(i));
    const StagedGauge& t = s.gauges[i];
    g->m_nR = t.r, g->m_nG = t.g, g->m_nB = t.b;
    g->m_nX = t.x, g->m_nY = t.y, g->m_nW = t.w, g->m_nH = t.h;
    g->m_nTint = t.tint;
    g->m_bShown = static_cast<uint8_t>(t.shown);
    g->m_nDir = t.dir, g->m_nMax = t.max, g->m_nValue = t.value;
  }

  CZorBase* zor = SceneZor();
  NamedListFree(g_pLabels);
  NamedListFree(g_pLocalLabels);
  // Takes the script and label names from the globals restored above, so it cannot move ahead of
  // them. The sub-label is written after it, so that the saved one is what remains.
  ScrLoadFile(g_szScriptFile, g_szLabel);
  if (zor) zor->m_bScreenChanging = 0;
  Put(g_szSubLabel, s.subLabel);
  SaveReadAlready();

  RebuildLayers();

  NamedListFree(g_pBacklog);
  g_pBacklogPage = nullptr;
  g_nBacklogPageLines = 0;
  // The voice name is put in place before the entry is added, since the capture took it from the
  // newest backlog entry.
  Put(g_szVoiceName, s.voice);
  AddBacklogText(g_nScriptMode == 2 ? s.markText.c_str() : g_pLogLine);

  g_RootContext.m_nLine = s.line;
  char number[16];
  std::snprintf(number, sizeof number, "%d", s.line);
  g_RootContext.m_pLineNode = NamedListFind(g_pLines, number);
  g_RootContext.m_pTextMark = g_RootContext.m_pTextPos = g_pTextBuffer;
  if (g_RootContext.m_pLineNode) {
    RestoreTextLine(NodeStr(g_RootContext.m_pLineNode));
    const char* restored = g_RootContext.m_pTextMark;
    if (restored && restored[0] && !PageHolds(g_pLogLine, restored)) plat::CopyCut(g_pLogLine, kLogLineSize, restored);
  }
  // The parser held the offset below the buffer; the restored text may have moved the position.
  const size_t used = static_cast<size_t>(g_RootContext.m_pTextPos - g_pTextBuffer);
  // The offset is cut to what is left after the position, so that the sum stays within the buffer:
  // at most it lands on the last byte, kTextBufferSize - 1.
  g_RootContext.m_pTextPos += std::min<size_t>(static_cast<size_t>(s.textOffset), kTextBufferSize - 1 - used);

  const uint32_t now = ZorClock();
  // Half the byte length is about the number of full-width characters, which take two bytes each
  // in CP932: a page of 40 bytes counts as 20.
  SetAutoDeadline(now, static_cast<int32_t>(std::strlen(g_pLogLine) / 2));

  RecomposeScene();
  if (slot == kQuickSaveSlot && g_pVs4 && g_pVs3) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, g_pVs4, g_pVs3);
  SetEffect(EFC_AFTER_LOAD, 0, 0, kVsWidth, kVsHeight, 500, static_cast<int32_t>(now),
            static_cast<int32_t>(s.pendState), s.textContinues);
  // The saved pending state is not put back here. It was handed to SetEffect above, and the game
  // stands at PND_EFFECT meanwhile.
  g_nPendState = PND_EFFECT;
  if (g_nScriptMode == 0 && zor) zor->m_bSaveEnabled = zor->m_bLoadEnabled = 1;
  char caption[kTitleSize + kMemoSize + 8];
  FormCaption(caption, sizeof caption);
  plat::SetWindowText(g_hWnd, caption);
  g_pfnFrameRoutine = RunSceneFrame;

  if (g_BgmState.name[0]) {
    // The mode is written again just before playing, so that the record holds the saved value
    // whatever the steps in between did to it. Mode 2 passes 0 as the kind, other modes pass 1.
    g_BgmState.mode = s.bgm.mode;
    PlaySoundByKind(s.bgm.mode != 2, g_BgmState.name, "bgm", 0);
  }
  // The environment sound is restarted only in mode 2. For the sound effect nothing is played;
  // only its record was restored.
  if (g_EnvState.name[0] && g_EnvState.mode == 2) PlaySoundByKind(0, g_EnvState.name, "env", 0);
}
