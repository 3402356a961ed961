#include "platform/msgbox.h"

#include <cstdio>
#include <deque>
#include <mutex>

#include "platform/backend.h"
#include "platform/box_window.h"
#include "platform/sync.h"
#include "platform/cp932.h"
#include "platform/fault.h"
#include "platform/headless/driver.h"

namespace plat {

namespace {
std::mutex g_boxMutex;
std::vector<headless::BoxRecord> g_boxes;
std::deque<int> g_answers;
}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  text = text ? text : "";
  caption = caption ? caption : "";
  bool okCancel = (type & 0xF) == MB_OKCANCEL;
  if (IsHeadless()) {
    std::lock_guard<std::mutex> lock(g_boxMutex);
    int answer = IDOK;
    // A worker's box is answered OK at once, as the main thread shows it later; the test's
    // answers are for the main thread's boxes.
    if (IsMainThread() && !g_answers.empty()) {
      answer = g_answers.front();
      g_answers.pop_front();
    }
    if (!okCancel) answer = IDOK;
    g_boxes.push_back({caption, text, type, answer});
    std::string line = "box " + Cp932ToUtf8(caption) + " | ";
    for (char c : Cp932ToUtf8(text)) {
      if (c == '\n') line += "\\n";
      else if (c != '\r') line += c;
    }
    headless::Transcript(line);
    return answer;
  }
  // The real back end. Caption and text go to stderr as well: a player who started the game from
  // a terminal reads there why it stopped, also when no display could show the box. A worker's
  // box is shown by the main thread later and answers OK now. The main thread draws the box
  // itself, in the game window once that is shown, in a window of its own before; a box that
  // cannot be drawn at all (no display) answers OK.
  std::string said = Cp932ToUtf8(caption) + ": " + Cp932ToUtf8(text) + "\n";
  std::fputs(said.c_str(), stderr);
  if (!IsMainThread()) {
    QueueBoxForMainThread(text, caption, type);
    return IDOK;
  }
  int answer = IDOK;
  if (ShowBox(text, caption, type, &answer)) return okCancel ? answer : IDOK;
  return IDOK;
}

namespace headless {

const std::vector<BoxRecord>& Boxes() { return g_boxes; }

std::vector<BoxRecord> TakeBoxes() {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  std::vector<BoxRecord> out;
  out.swap(g_boxes);
  return out;
}

void ClearBoxes() {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  g_boxes.clear();
  g_answers.clear();
}

void QueueAnswers(std::initializer_list<int> answers) {
  std::lock_guard<std::mutex> lock(g_boxMutex);
  for (int a : answers) g_answers.push_back(a);
}

}  // namespace headless
}  // namespace plat
