/*
 * Gives the script engine its scene interface. Pending state, skip state and waits go straight to
 * the shared frame state that RunSceneFrame works on, while text, font and backlog calls are
 * forwarded to the text part. SetSceneTextCalls must supply that part before the first forwarded
 * call, as the pointer starts null.
 */
#include "scene/scene_script_calls.h"

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/scene_frame.h"
#include "scene/scene_state.h"
#include "scene/scene_tables.h"
#include "script/scene_calls.h"

namespace {

class SceneScriptCalls final : public ScrSceneCalls {
 public:
  ScrSceneCalls* text = nullptr;

  void SetNextStatement(int next) override {
    // SceneTick reads this flag after the routine returns and runs another statement in the same
    // pass when it is 1.
    if (CZorBase* zor = SceneZor()) zor->m_bNextStatement = next;
  }
  uint32_t PendState() override { return g_nPendState; }
  void SetPendState(uint32_t state) override { g_nPendState = state; }
  int32_t SkipState() override { return g_nSkipState; }
  void SetSkipState(int32_t state) override { g_nSkipState = state; }
  void SetWait(uint32_t start, uint32_t ms) override {
    g_nWaitStart = start;
    g_nWaitMs = ms;
  }
  bool HasCurrentWindow() override { return CurrentWindow() != nullptr; }
  // The text part draws the window; that it is shown afterwards is the frame's concern too, as
  // the input acts only on a shown window.
  void ShowCurrentWindow() override {
    // The text part is called first and the state set afterwards, so the window ends as shown
    // whatever state the drawing left.
    text->ShowCurrentWindow();
    if (MessageWindow* w = CurrentWindow()) w->m_nState = kWndShown;
  }
  void SetSpeakerName(const char* name) override { text->SetSpeakerName(name); }
  void CountTextLine() override { text->CountTextLine(); }
  bool LogLineEmpty() override { return text->LogLineEmpty(); }
  bool TextContinues() override { return text->TextContinues(); }
  void AddBacklogText(const char* t) override { text->AddBacklogText(t); }
  // The page is begun by the text part; the text-output effect heads the queue and auto mode's
  // deadline counts from now.
  void StartTextOutput(int charCount) override {
    text->StartTextOutput(charCount);
    // A negative window number, meaning no current window, is passed to the effect as 0.
    SetEffect(EFC_TEXT, g_nCurWindow < 0 ? 0 : g_nCurWindow);
    SetAutoDeadline(ZorClock(), charCount);
  }
  void EndTextLine() override { text->EndTextLine(); }
  void ShowChoices(const char* const* items, int count) override { text->ShowChoices(items, count); }
  // The leading :: selects the free function; without it the method would call itself without end.
  void ToggleSkipMode() override { ::ToggleSkipMode(); }
  void ClearBacklog() override { text->ClearBacklog(); }
  int32_t FontHeight() override { return text->FontHeight(); }
  uint32_t TextColor() override { return text->TextColor(); }
  uint32_t OutlineColor() override { return text->OutlineColor(); }
  void RemakeFont(int32_t height, uint32_t color, uint32_t outline) override {
    text->RemakeFont(height, color, outline);
  }
  void InstallResetScene() override { ::InstallResetScene(); }
};

SceneScriptCalls s_calls;

}  // namespace

void InstallSceneScriptCalls() {
  // Reads the current set, changes the scene member and writes it back, so the other members keep
  // their values.
  ScrCalls calls = ScrGetCalls();
  calls.scene = &s_calls;
  ScrSetCalls(calls);
}

// Can be called before or after InstallSceneScriptCalls, since the engine holds the address of
// s_calls and the pointer is read at each call.
void SetSceneTextCalls(ScrSceneCalls* text) { s_calls.text = text; }
