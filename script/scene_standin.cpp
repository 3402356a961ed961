#include "script/scene_standin.h"

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {
// A long run without the real subsystems must not grow the log without bound.
constexpr size_t kLogLimit = 100000;

ScrStandIn s_standIn;
ScrCalls s_calls = {&s_standIn, &s_standIn, &s_standIn, &s_standIn};
}  // namespace

ScrStandIn& ScrGetStandIn() { return s_standIn; }

const ScrCalls& ScrGetCalls() { return s_calls; }

void ScrSetCalls(const ScrCalls& calls) {
  s_calls.scene = calls.scene ? calls.scene : &s_standIn;
  s_calls.sound = calls.sound ? calls.sound : &s_standIn;
  s_calls.save = calls.save ? calls.save : &s_standIn;
  s_calls.game = calls.game ? calls.game : &s_standIn;
}

void ScrStandIn::Record(std::string line) {
  if (log.size() >= kLogLimit) log.clear();
  log.push_back(std::move(line));
}

std::vector<std::string> ScrStandIn::TakeLog() {
  std::vector<std::string> out;
  out.swap(log);
  return out;
}

bool ScrStandIn::Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

void ScrStandIn::SetSpeakerName(const char* name) {
  speakerName = name;
  Record(std::string("SetSpeakerName:") + name);
}

void ScrStandIn::AddBacklogText(const char* text) {
  logLineEmpty = false;
  Record(std::string("AddBacklogText:") + text);
}

void ScrStandIn::StartTextOutput(int charCount) { Record("StartTextOutput:" + std::to_string(charCount)); }

void ScrStandIn::ShowChoices(const char* const* items, int count) {
  choices.assign(items, items + count);
  Record("ShowChoices:" + std::to_string(count));
}

void ScrStandIn::ToggleSkipMode() {
  skipState = skipState == 8 ? 1 : 8;
  Record("ToggleSkipMode");
}

void ScrStandIn::RemakeFont(int32_t height, uint32_t color, uint32_t outline) {
  fontHeight = height;
  textColor = color;
  outlineColor = outline;
  Record("RemakeFont:" + std::to_string(height) + "," + std::to_string(color) + "," + std::to_string(outline));
}

// The window's own parts need nothing of the game object: once the main window exists the
// stand-in passes them to it, so the caption and the quit request are real before the game
// object installs its calls.
void ScrStandIn::GetCaption(char* out, int cap) {
  if (cap <= 0) return;
  if (g_hWnd != nullptr) {
    plat::GetWindowText(g_hWnd, out, cap);
    return;
  }
  const size_t n = std::min(caption.size(), static_cast<size_t>(cap - 1));
  std::memcpy(out, caption.data(), n);
  out[n] = '\0';
}

void ScrStandIn::SetCaption(const char* text) {
  caption = text;
  Record(std::string("SetCaption:") + text);
  if (g_hWnd != nullptr) plat::SetWindowText(g_hWnd, text);
}

// The shell needs nothing of the game object either: the layer opens the target (and checks it
// once more on its own side).
void ScrStandIn::ShellOpen(const char* target) {
  Record(std::string("ShellOpen:") + target);
  plat::OpenExternal(target);
}

void ScrStandIn::PostClose() {
  Record("PostClose");
  if (g_hWnd != nullptr) plat::PostMessage(g_hWnd, plat::WM_CLOSE, 0, 0);
}
