#include "tests/support/scr_recorder.h"

#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "platform/shell.h"
#include "platform/window.h"

namespace {
// A long run (a fuzz target, a benchmark) must not grow the log without bound.
constexpr size_t kLogLimit = 100000;

ScrRecorder s_recorder;
}  // namespace

ScrRecorder& ScrGetRecorder() { return s_recorder; }

ScrCalls ScrRecorderCalls() { return {&s_recorder, &s_recorder, &s_recorder, &s_recorder}; }

void InstallScrRecorder() {
  s_recorder.Reset();
  ScrSetCalls(ScrRecorderCalls());
}

void ScrRecorder::Record(std::string line) {
  if (log.size() >= kLogLimit) log.clear();
  log.push_back(std::move(line));
}

std::vector<std::string> ScrRecorder::TakeLog() {
  std::vector<std::string> out;
  out.swap(log);
  return out;
}

bool ScrRecorder::Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

void ScrRecorder::SetSpeakerName(const char* name) {
  speakerName = name;
  Record(std::string("SetSpeakerName:") + name);
}

void ScrRecorder::AddBacklogText(const char* text) {
  logLineEmpty = false;
  Record(std::string("AddBacklogText:") + text);
}

void ScrRecorder::StartTextOutput(int charCount) { Record("StartTextOutput:" + std::to_string(charCount)); }

void ScrRecorder::ShowChoices(const char* const* items, int count) {
  choices.assign(items, items + count);
  Record("ShowChoices:" + std::to_string(count));
}

void ScrRecorder::ToggleSkipMode() {
  skipState = skipState == 8 ? 1 : 8;
  Record("ToggleSkipMode");
}

void ScrRecorder::RemakeFont(int32_t height, uint32_t color, uint32_t outline) {
  fontHeight = height;
  textColor = color;
  outlineColor = outline;
  Record("RemakeFont:" + std::to_string(height) + "," + std::to_string(color) + "," + std::to_string(outline));
}

// The window's own parts need nothing of the game object: once a main window exists the
// recorder passes them to it, so a test of a started program sees the real caption and quit
// request.
void ScrRecorder::GetCaption(char* out, int cap) {
  if (cap <= 0) return;
  if (g_hWnd != nullptr) {
    plat::GetWindowText(g_hWnd, out, cap);
    return;
  }
  const size_t n = std::min(caption.size(), static_cast<size_t>(cap - 1));
  std::memcpy(out, caption.data(), n);
  out[n] = '\0';
}

void ScrRecorder::SetCaption(const char* text) {
  caption = text;
  Record(std::string("SetCaption:") + text);
  if (g_hWnd != nullptr) plat::SetWindowText(g_hWnd, text);
}

// The shell needs nothing of the game object either: the layer opens the target (and checks it
// once more on its own side).
void ScrRecorder::ShellOpen(const char* target) {
  Record(std::string("ShellOpen:") + target);
  plat::OpenExternal(target);
}

void ScrRecorder::PostClose() {
  Record("PostClose");
  if (g_hWnd != nullptr) plat::PostMessage(g_hWnd, plat::WM_CLOSE, 0, 0);
}
