/*
 * Connects the interpreter's text calls and the scene's drawing links to the message text
 * functions. InstallTextCalls registers one static object for the interpreter and then fills the
 * link tables; InstallTextLinks fills the tables alone. The object keeps no state, so its
 * forwarded calls work on the shared window, log and font data.
 */
#include "scene/text_install.h"

#include "base/setting_globals.h"
#include "scene/backlog.h"
#include "scene/choices.h"
#include "scene/effect_links.h"
#include "scene/message_text.h"
#include "scene/message_window.h"
#include "scene/scene_links.h"
#include "scene/scene_script_calls.h"
#include "scene/scene_tables.h"
#include "scene/text_script_calls.h"
#include "script/scene_calls.h"

namespace {

// Only the text's calls are answered here; the frame's own (pending, skip, wait, next statement,
// frame routine) never reach this object.
class TextSceneCalls final : public ScrSceneCalls {
 public:
  void SetNextStatement(int) override {}
  uint32_t PendState() override { return 0; }
  void SetPendState(uint32_t) override {}
  int32_t SkipState() override { return 0; }
  void SetSkipState(int32_t) override {}
  void SetWait(uint32_t, uint32_t) override {}
  bool HasCurrentWindow() override { return TextHasCurrentWindow(); }
  void ShowCurrentWindow() override { TextShowCurrentWindow(); }
  void SetSpeakerName(const char* name) override { TextSetSpeakerName(name); }
  void CountTextLine() override { TextCountTextLine(); }
  bool LogLineEmpty() override { return TextLogLineEmpty(); }
  // The leading :: is essential here and in the other members that share a name with a free
  // function: without it the member would call itself without end.
  bool TextContinues() override { return ::TextContinues(); }
  void AddBacklogText(const char* text) override { ::AddBacklogText(text); }
  void StartTextOutput(int charCount) override { TextStartOutput(charCount); }
  void EndTextLine() override { TextEndLine(); }
  void ShowChoices(const char* const* items, int count) override { TextShowChoices(items, count); }
  void ToggleSkipMode() override {}
  void ClearBacklog() override { ::ClearBacklog(); }
  int32_t FontHeight() override { return TextFontHeight(); }
  uint32_t TextColor() override { return ::TextColor(); }
  uint32_t OutlineColor() override { return TextOutlineColor(); }
  void RemakeFont(int32_t height, uint32_t color, uint32_t outline) override { TextRemakeFont(height, color, outline); }
  void InstallResetScene() override {}
};

// Registered by address in InstallTextCalls, so it is static and lives as long as the program.
TextSceneCalls s_text;

void DrawWindowLink(int sourcePair, MessageWindow* w, int targetPair) { DrawMessageWindow(sourcePair, w, targetPair); }
// A window hidden by the player comes back with its page.
void RedrawTextLink(MessageWindow* w) {
  // Only the current window has its page redrawn; for another window just the window itself is
  // drawn.
  if (w == CurrentWindow()) RedrawMessageText(nullptr, 0);
  else DrawMessageWindow(1, w, 3);
}

}  // namespace

void InstallTextLinks() {
  g_SceneLinks.DrawMessageWindow = DrawWindowLink;
  g_SceneLinks.RedrawMessageText = RedrawTextLink;
  g_EffectLinks.LogLineEmpty = [] { return TextLogLineEmpty() ? 1 : 0; };
  g_EffectLinks.SetTextContinues = [](int flag) { g_bTextContinues = flag; };
  // Reads the setting at each call, so a changed text speed takes effect without installing again.
  g_EffectLinks.TextSpeed = [] { return static_cast<int>(g_nTextSpeed); };
  g_EffectLinks.ChoiceByMouse = [] { return static_cast<int>(g_bChoiceByMouse); };
  g_EffectLinks.DrawChoiceItem = DrawChoiceItem;
  g_EffectLinks.TextColor = [] { return ::TextColor(); };
}

void InstallTextCalls() {
  SetSceneTextCalls(&s_text);
  InstallTextLinks();
}
