// The running story as a save record: the script position and lists, the scene tables, the
// sound records and the words beside them. Nothing of the game changes.
#include <cstring>

#include "app/CZorBase.h"
#include "save/game_save.h"
#include "scene/CWeather.h"
#include "scene/backlog.h"
#include "scene/choices.h"
#include "scene/frame_state.h"
#include "scene/message_text.h"
#include "scene/scene_seams.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/cmd_system.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "sound/sound_state.h"

namespace {

// Stops at the first NUL or after cap bytes, so a field filled to its last byte without a NUL is
// not read past its end.
std::string Cut(const char* s, size_t cap) { return std::string(s, strnlen(s, cap)); }

// Copies a node by its type character, calling itself for the items of a container. A node of
// another type keeps only its name and type. AppendVar does the reverse when a save is applied.
StagedVar VarOf(const NamedNode* n) {
  StagedVar v;
  v.name = n->m_szName;
  v.type = static_cast<signed char>(n->m_cType);
  if (n->m_cType == '%' || n->m_cType == '!') v.bits = static_cast<uint32_t>(NodeInt(n));
  else if (n->m_cType == '$') v.text = NodeStr(n);
  else if (n->m_cType == '*')
    if (const NamedList* items = NodeList(n))
      for (const NamedNode* i = items->m_pHead; i; i = i->m_pNext) v.items.push_back(VarOf(i));
  return v;
}

void CaptureVars(const NamedList* list, std::vector<StagedVar>* out) {
  for (const NamedNode* n = list->m_pHead; n; n = n->m_pNext) out->push_back(VarOf(n));
}

// The items of a "jsb" or "gsb" frame in order.
std::vector<const NamedNode*> Items(const NamedNode* n) {
  // The pointers lead into the live list and hold only while it is unchanged. A node without a
  // list gives an empty result, which the size checks of the caller catch.
  std::vector<const NamedNode*> out;
  if (const NamedList* items = NodeList(n))
    for (const NamedNode* i = items->m_pHead; i; i = i->m_pNext) out.push_back(i);
  return out;
}

// Whether the icon exists is judged by its name alone. An absent one is left out of the file
// entirely, whatever position is copied here.
StagedIcon IconOf(const GrpImage& image, int32_t placement) {
  StagedIcon icon;
  icon.present = image.m_szName[0] != '\0';
  icon.name = Cut(image.m_szName, sizeof image.m_szName);
  icon.x = image.m_nX;
  icon.y = image.m_nY;
  icon.cellsM1 = image.m_nCellsM1;
  icon.placement = placement;
  return icon;
}

StagedWindow WindowOf(const MessageWindow& w) {
  StagedWindow s;
  s.x = w.m_nX, s.y = w.m_nY, s.w = w.m_nW, s.h = w.m_nH;
  s.state = w.m_nState;
  s.areaLeft = w.m_nAreaLeft, s.areaTop = w.m_nAreaTop, s.areaW = w.m_nAreaW, s.areaH = w.m_nAreaH;
  s.toneR = w.m_nToneR, s.toneG = w.m_nToneG, s.toneB = w.m_nToneB;
  s.opacity = w.m_nOpacity;
  s.originX = w.m_nOriginX, s.originY = w.m_nOriginY;
  s.lineGap = w.m_nLineGap, s.charGap = w.m_nCharGap, s.lines = w.m_nLines, s.columns = w.m_nColumns;
  s.frame = IconOf(w.m_Frame, 0);
  s.pagePrompt = IconOf(w.m_PagePrompt.m_Image, w.m_PagePrompt.m_nPlacement);
  s.linePrompt = IconOf(w.m_LinePrompt.m_Image, 0);
  for (const ButtonSlot* b = w.m_pButtons; b; b = b->m_pNext) {
    StagedWindowButton t;
    t.picture = Cut(b->m_Image.m_szName, sizeof b->m_Image.m_szName);
    t.action = Cut(b->m_szAction, sizeof b->m_szAction);
    t.x = b->m_Image.m_nX, t.y = b->m_Image.m_nY;
    // Without a second image picture2 stays empty, and that is how RestoreWindow knows not to
    // create one.
    if (b->m_pImage2) {
      t.picture2 = Cut(b->m_pImage2->m_szName, sizeof b->m_pImage2->m_szName);
      t.x2 = b->m_pImage2->m_nX, t.y2 = b->m_pImage2->m_nY;
    }
    s.buttons.push_back(std::move(t));
  }
  s.hasButtons = !s.buttons.empty();
  return s;
}

}  // namespace

// What ParseGameSave measures a file against. The table sizes are counted from the running game.
// The two text limits leave one byte for the NUL, while textBuffer is the full size because the
// parser demands a sum strictly below it.
GameSaveLimits CurrentGameSaveLimits() {
  GameSaveLimits l;
  l.windows = static_cast<size_t>(SceneTableCount(reinterpret_cast<void* const*>(g_ppWindows)));
  l.sprites = static_cast<size_t>(SceneTableCount(reinterpret_cast<void* const*>(g_ppSprites)));
  l.buttons = static_cast<size_t>(SceneTableCount(reinterpret_cast<void* const*>(g_ppButtons)));
  l.gauges = static_cast<size_t>(SceneTableCount(reinterpret_cast<void* const*>(g_ppGauges)));
  l.choices = kChoiceItems;
  l.logLine = kLogLineSize - 1;
  l.markText = kTextBufferSize - 1;
  l.textBuffer = kTextBufferSize;
  return l;
}

GameSaveStage CaptureGameSave() {
  GameSaveStage s;
  s.memo = Cut(g_szMemo, 63);
  s.comment = Cut(g_szSaveComment, sizeof g_szSaveComment - 1);
  // The tail is the newest entry. With an empty backlog the voice name stays empty.
  if (const NamedNode* newest = g_pBacklog->m_pTail) {
    const BacklogEntry* e = EntryOf(newest);
    if (e) s.voice = Cut(e->voice, sizeof e->voice);
  }
  s.scriptFile = Cut(g_szScriptFile, sizeof g_szScriptFile);
  s.label = Cut(g_szLabel, sizeof g_szLabel);
  s.subLabel = Cut(g_szSubLabel, sizeof g_szSubLabel);
  s.line = g_RootContext.m_nLine;
  // A pointer would mean nothing in another run, so the position is saved as its distance from the
  // start of the buffer, or 0 when there is none.
  s.textOffset = g_RootContext.m_pTextPos ? static_cast<int32_t>(g_RootContext.m_pTextPos - g_pTextBuffer) : 0;
  s.logLine = Cut(g_pLogLine, kLogLineSize);
  // The cap shrinks by the distance of the mark from the start: a mark 100 bytes in leaves
  // kTextBufferSize - 100, so the copy cannot run past the buffer.
  if (const char* mark = g_RootContext.m_pTextMark)
    s.markText = Cut(mark, kTextBufferSize - static_cast<size_t>(mark - g_pTextBuffer));
  s.bgm = {g_BgmState.mode, g_BgmState.hold, Cut(g_BgmState.name, sizeof g_BgmState.name)};
  // Only the music record has a hold value; the 0 here and in the next line fills that place and
  // is not written to the file.
  s.se = {g_SeState.mode, 0, Cut(g_SeState.name, sizeof g_SeState.name)};
  s.env = {g_EnvState.mode, 0, Cut(g_EnvState.name, sizeof g_EnvState.name)};
  s.colorFilter = g_nColorFilter;
  s.curWindow = g_nCurWindow;
  s.scriptMode = g_nScriptMode;
  s.pendState = g_nPendState;
  s.sceneReady = g_bSceneReady;
  s.textContinues = g_bTextContinues;

  for (const NamedNode* n = g_RootContext.m_Frames.m_pHead; n; n = n->m_pNext) {
    StagedFrame f;
    f.name = n->m_szName;
    const std::vector<const NamedNode*> items = Items(n);
    if (f.name == "wh") {
      f.n = NodeInt(n);
    } else if (f.name == "jsb" && items.size() >= 2) {
      f.s1 = NodeStr(items[0]);
      f.n = NodeInt(items[1]);
    } else if (f.name == "gsb" && items.size() >= 4) {
      f.s1 = NodeStr(items[0]);
      f.s2 = NodeStr(items[1]);
      f.n = NodeInt(items[2]);
      f.s3 = NodeStr(items[3]);
    }
    s.frames.push_back(std::move(f));
  }
  CaptureVars(&g_RootContext.m_Vars, &s.vars);
  CaptureVars(g_pConstants, &s.constants);

  // The count, the table's size and a missing table each end the loop, so a count above
  // kChoiceItems saves only the entries that exist.
  for (int i = 0; i < g_nChoiceCount && i < kChoiceItems && g_ppChoices; ++i) {
    const ChoiceItem* c = g_ppChoices[i];
    s.choices.push_back({c->x, c->y, c->w, c->h, Cut(c->text, sizeof c->text)});
  }
  for (int i = 0; MessageWindow* w = WindowAt(i); ++i) s.windows.push_back(WindowOf(*w));
  for (int i = 0; GrpImage* p = SpriteAt(i); ++i) {
    StagedSprite t;
    // An unnamed sprite is saved as a blank entry instead of being skipped; skipping it would
    // shift the later sprites to lower numbers on loading.
    if (p->m_szName[0]) {
      t.name = Cut(p->m_szName, sizeof p->m_szName);
      t.x = p->m_nX, t.y = p->m_nY, t.cellsM1 = p->m_nCellsM1, t.curCell = p->m_nCurCell;
    }
    // The byte passes through a signed type and is cast back on loading without loss: 200 is
    // staged as -56 and returns as 200.
    t.cls = static_cast<int8_t>(p->m_nClass);
    t.blend = static_cast<int8_t>(p->m_nBlend);
    t.align = static_cast<int8_t>(p->m_nAlign);
    t.curSeq = p->m_nCurSeq;
    s.sprites.push_back(std::move(t));
  }
  CZorBase* zor = SceneZor();
  StagedBuf& b = s.buf;
  if (zor) {
    b.rasterState = zor->m_nRasterState;
    b.rasterKind = zor->m_nRasterKind;
    b.readAlreadyMark = zor->m_bReadAlreadyMark;
    b.buttonCancel = zor->m_nButtonCancel;
  }
  b.fillColor = g_nFillColor;
  b.weatherState = g_cWeather.m_nState;
  b.weatherKind = g_cWeather.m_nKind;
  b.overlayState = g_cOverlay.m_nState;
  b.overlayName = Cut(g_cOverlay.m_szName, sizeof g_cOverlay.m_szName);
  b.overlayA = g_cOverlay.m_nStepX;
  b.overlayB = g_cOverlay.m_nStepY;
  for (int i = 0; ButtonSlot* t = ButtonAt(i); ++i) {
    StagedButton o;
    o.caption = Cut(t->m_szCaption, sizeof t->m_szCaption);
    // The caption is kept even for a button without a picture, but the positions only for one that
    // has a picture.
    if (t->m_Image.m_szName[0]) {
      o.name = Cut(t->m_Image.m_szName, sizeof t->m_Image.m_szName);
      o.x = t->m_Image.m_nX, o.y = t->m_Image.m_nY;
      o.captionX = t->m_nCaptionX, o.captionY = t->m_nCaptionY;
    }
    s.buttons.push_back(std::move(o));
  }
  // The values are matched to the fields by position, the 0 standing for x4, so this line has to
  // follow any change in the order of the StagedGauge fields.
  for (int i = 0; Gauge* g = GaugeAt(i); ++i)
    s.gauges.push_back({g->m_nR, g->m_nG, g->m_nB, 0, g->m_nX, g->m_nY, g->m_nW, g->m_nH, g->m_nTint,
                        static_cast<int8_t>(g->m_bShown), g->m_nDir, g->m_nMax, g->m_nValue});
  return s;
}
