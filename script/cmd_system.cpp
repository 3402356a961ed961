/*
 * Runs the script commands that steer the game itself: caption, permissions, waits, screens, font
 * and the jump back to the title. The handlers take their arguments through ScrArgInt and
 * ScrArgStr and pass the work on to the scene, game, sound and save interfaces that ScrGetCalls
 * returns. Commands that wait return at once and leave a pend state on the scene. The caption
 * commands share g_szTitle and g_szMemo, which FormCaption joins.
 */
#include "script/cmd_system.h"

#include <cstdio>
#include <cstring>

#include "base/program_clock.h"
#include "base/globals.h"
#include "script/commands.h"
#include "script/read_already.h"
#include "script/scene_calls.h"
#include "script/scr_args.h"
#include "script/scr_exec.h"
#include "script/scr_exec_internal.h"
#include "script/scr_load.h"
#include "script/scr_message.h"
#include "script/scr_sjis.h"
#include "script/script_context.h"

char g_szTitle[kTitleSize] = "Halvenmoor";
char g_szMemo[kMemoSize];

namespace {

// A game save keeps 64 bytes of the memo: a longer one is cut to fit them.
constexpr size_t kMemoKept = 64;

ScrSceneCalls* Scene() { return ScrGetCalls().scene; }
ScrGameCalls* Game() { return ScrGetCalls().game; }

// Only s is folded, so prefix must be given in lower case. A string shorter than the prefix ends
// the loop at its terminator, which matches no prefix character.
bool StartsWithNoCase(const char* s, const char* prefix) {
  for (; *prefix != '\0'; ++s, ++prefix) {
    char c = *s;
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != *prefix) return false;
  }
  return true;
}

}  // namespace

void FormCaption(char* out, size_t cap) {
  if (g_szMemo[0] == '\0') {
    std::snprintf(out, cap, "%s", g_szTitle);
  } else {
    std::snprintf(out, cap, "%s － %s", g_szTitle, g_szMemo);
  }
}

bool ScrShellTargetAllowed(const char* target, char* full, size_t cap) {
  for (const char* p = target; *p != '\0'; ++p) {
    // Without the cast, the bytes of Japanese text from 0x80 up would be negative where char is
    // signed and be refused as control characters.
    if (static_cast<unsigned char>(*p) < 0x20) return false;
  }
  if (StartsWithNoCase(target, "http://") || StartsWithNoCase(target, "https://")) {
    if (target[StartsWithNoCase(target, "https://") ? 8 : 7] == '\0') return false;
    std::snprintf(full, cap, "%s", target);
    return true;
  }
  // A file: a relative path whose every component is a plain name (no drive, no root, no "..").
  if (target[0] == '\0' || target[0] == '\\' || target[0] == '/') return false;
  const char* component = target;
  // The step is a whole character, because the second byte of a Shift_JIS character can be 0x5C,
  // the code of the backslash, and must not split a name.
  for (const char* p = target;; p += ScrCharLen(p)) {
    if (*p == ':') return false;
    if (*p == '\\' || *p == '/' || *p == '\0') {
      const size_t n = static_cast<size_t>(p - component);
      // An empty component means a doubled or trailing separator. In "cg\..\a.txt" the component
      // "cg" passes and ".." refuses the target.
      if (n == 0 || (n == 1 && component[0] == '.') || (n == 2 && component[0] == '.' && component[1] == '.')) {
        return false;
      }
      if (*p == '\0') break;
      component = p + 1;
    }
  }
  // snprintf returns the length the whole path needs, so a path that would be cut is refused: with
  // a cap of 1400, at most 1399 bytes pass.
  return std::snprintf(full, cap, "%s\\%s", g_szBaseDir, target) < static_cast<int>(cap);
}

void Cmd_title() {
  ScrCopyCut(g_szTitle, sizeof g_szTitle, ScrArgStr(0));
  g_szMemo[0] = '\0';
  Game()->SetCaption(g_szTitle);
}

void Cmd_memo() {
  ScrCopyCut(g_szMemo, kMemoKept, ScrArgStr(0));
  char caption[kTitleSize + kMemoSize + 8];
  FormCaption(caption, sizeof caption);
  char current[256];
  Game()->GetCaption(current, sizeof current);
  if (std::strcmp(current, caption) != 0) Game()->SetCaption(caption);
}

void Cmd_mode() { g_nScriptMode = ScrArgInt(0); }

void Cmd_exit() { Game()->PostClose(); }

void Cmd_pause() {
  const int32_t skip = Scene()->SkipState();
  // No pend state is set in the other skip states, so the command does not hold the script there.
  if (skip == 0 || skip == 1) Scene()->SetPendState(PND_CLICK);
}

void Cmd_wait() {
  // A negative time would be a wait of about 49 days as the unsigned length: it waits 0.
  const int32_t ms = ScrArgInt(0);
  Scene()->SetWait(ZorClock(), ms < 0 ? 0u : static_cast<uint32_t>(ms));
  Scene()->SetPendState(PND_WAIT);
}

void Cmd_saveenable() {
  if (g_nScriptMode == 0) Game()->SetSaveEnabled(1);
}
void Cmd_savedisable() {
  if (g_nScriptMode == 0) Game()->SetSaveEnabled(0);
}
void Cmd_loadenable() {
  if (g_nScriptMode == 0) Game()->SetLoadEnabled(1);
}
void Cmd_loaddisable() {
  if (g_nScriptMode == 0) Game()->SetLoadEnabled(0);
}
void Cmd_skipenable() { Scene()->SetSkipState(1); }
void Cmd_skipdisable() { Scene()->SetSkipState(0); }

void Cmd_readal() { Game()->SetReadAlreadyMark(ScrArgInt(0) != 0); }

void Cmd_clrbacklog() { Scene()->ClearBacklog(); }

void Cmd_float() {
  ScrGameCalls* game = Game();
  switch (ScrArgInt(0)) {
    case 1: game->OpenSaveMenu(); break;
    case 2: game->OpenLoadMenu(); break;
    case 3: game->RunCGMode(); break;
    case 4: game->RunHMode(); break;
    case 5: game->RunBGMMode(); break;
    case 6: game->RunEndMode(); break;
    case 7:
      if (game->SaveEnabled()) game->QuickSave();
      break;
    case 8: game->QuickLoad(); break;
    case 9: game->RunConfigMode(); break;
    case 10: {
      const int32_t page = ScrArgInt(1);
      // Pages other than 0 and 1 become 2: 5 and -1 both open page 2.
      game->RunStigmaMode(page == 0 ? 0 : page == 1 ? 1 : 2);
      break;
    }
    case 12: {
      char full[1400];
      if (g_anArgType[1] != '$' || !ScrShellTargetAllowed(ScrArgStr(1), full, sizeof full)) {
        ScrMessage(kScrCapDebug, "float(12) で開けるのは http:// または https:// のアドレスか、ゲームのフォルダ内のファイルだけです。");
        break;
      }
      game->ShellOpen(full);
      break;
    }
    default:
      break;  // 11 and every other value: nothing
  }
}

void Cmd_fnt() {
  const int32_t height = ScrArgInt(0);
  const uint32_t color = static_cast<uint32_t>(ScrArgInt(1));
  const uint32_t width = static_cast<uint32_t>(ScrArgInt(2));
  // The outline holds the width in its top byte, above the colour: width 2 and colour 0x00FF00
  // give 0x0200FF00.
  const uint32_t outline = (width << 24) | static_cast<uint32_t>(ScrArgInt(3));
  ScrSceneCalls* scene = Scene();
  // The font is remade only when something changes. A width of 0 keeps the current outline, so
  // argument 3 is then not compared.
  if (height == scene->FontHeight() && color == scene->TextColor() &&
      (width == 0 || outline == scene->OutlineColor())) {
    return;
  }
  scene->RemakeFont(height, color, width != 0 ? outline : scene->OutlineColor());
}

void Cmd_backtitle() {
  const ScrCalls& calls = ScrGetCalls();
  calls.scene->SetSkipState(1);
  calls.sound->StopForTitle();
  calls.scene->SetPendState(PND_MOVIE);  // the script is held until the scene reset runs
  calls.sound->StopAvi();
  calls.scene->ClearBacklog();
  ScrRestartContexts();
  // The key parts and the cleared sub-label below name the same place as the file and label loaded
  // here, so change them together.
  ScrLoadFile("TITLE", "START");
  ScrSetKeyPart(g_szScriptFile, "TITLE");
  ScrSetKeyPart(g_szLabel, "START");
  g_szSubLabel[0] = '\0';
  calls.save->SaveReadAlready();
  ScrCutCallStackToTop();
  calls.game->SetCaption(g_szTitle);
  calls.scene->InstallResetScene();
  calls.game->SyncNudePatch();
}
