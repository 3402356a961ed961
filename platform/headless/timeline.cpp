/*
 * Turns timeline text into events, a line at a time: the first word is the time, the second the
 * verb, and the verb decides which arguments are read and checked. Events gather in a local list
 * that reaches the caller's vector only after the last line has parsed, so a bad line leaves the
 * output as it was.
 */
#include "platform/headless/timeline.h"

#include <cstdlib>
#include <sstream>

namespace plat::headless {

namespace {

bool Number(const std::string& s, long* v) {
  if (s.empty()) return false;
  char* end = nullptr;
  *v = std::strtol(s.c_str(), &end, 0);  // decimal, or 0x hex for scan codes
  // The number must fill the word: 12x fails, and so does 08, because base 0 takes a leading zero
  // as octal and stops at the 8.
  return *end == '\0';
}

// The rest of the line after n words, without the single blank that separates it.
std::string Rest(const std::string& line, int words) {
  // For "5 text  hi" and two words, i stops at the first blank after text and steps over that one
  // only, so the result is " hi" with its second blank kept.
  size_t i = 0;
  for (int w = 0; w < words; ++w) {
    while (i < line.size() && line[i] == ' ') ++i;
    while (i < line.size() && line[i] != ' ') ++i;
  }
  if (i < line.size() && line[i] == ' ') ++i;
  return line.substr(i);
}

}  // namespace

bool ParseTimeline(const std::string& text, std::vector<TimelineEvent>* out, std::string* error) {
  std::vector<TimelineEvent> events;
  std::istringstream in(text);
  std::string line;
  int lineNo = 0;
  auto fail = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why + ": " + line;
    return false;
  };
  while (std::getline(in, line)) {
    ++lineNo;
    // getline leaves the '\r' of a CRLF ending, which would otherwise become part of a text or
    // capture path.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string msText, verb;
    if (!(words >> msText) || msText[0] == '#') continue;
    long ms;
    if (!Number(msText, &ms) || ms < 0) return fail("bad time");
    // A line with only a time leaves the verb empty and ends as an unknown event.
    words >> verb;
    TimelineEvent e;
    e.ms = static_cast<DWORD>(ms);
    std::string w1, w2;
    long v1 = 0, v2 = 0;
    if (verb == "key") {
      words >> w1 >> w2;
      if ((w1 != "down" && w1 != "up") || !Number(w2, &v1) || v1 < 0 || v1 > 255) return fail("expected key down|up <scan code>");
      e.kind = w1 == "down" ? TimelineEvent::kKeyDown : TimelineEvent::kKeyUp;
      e.a = static_cast<int>(v1);
    } else if (verb == "move" || verb == "click" || verb == "rclick") {
      words >> w1 >> w2;
      if (!Number(w1, &v1) || !Number(w2, &v2)) return fail("expected <x> <y>");
      e.kind = verb == "move" ? TimelineEvent::kMove : verb == "click" ? TimelineEvent::kClick : TimelineEvent::kRClick;
      e.a = static_cast<int>(v1);
      e.b = static_cast<int>(v2);
    } else if (verb == "wheel" || verb == "menu") {
      words >> w1;
      if (!Number(w1, &v1)) return fail("expected a number");
      e.kind = verb == "wheel" ? TimelineEvent::kWheel : TimelineEvent::kMenu;
      e.a = static_cast<int>(v1);
    } else if (verb == "focus") {
      words >> w1;
      if (w1 != "in" && w1 != "out") return fail("expected focus in|out");
      e.kind = w1 == "in" ? TimelineEvent::kFocusIn : TimelineEvent::kFocusOut;
    } else if (verb == "text" || verb == "capture") {
      e.kind = verb == "text" ? TimelineEvent::kText : TimelineEvent::kCapture;
      e.text = Rest(line, 2);
      // An empty text event is accepted; only a capture needs its argument.
      if (verb == "capture" && e.text.empty()) return fail("expected a path");
    } else if (verb == "close") {
      e.kind = TimelineEvent::kClose;
    } else if (verb == "quit") {
      e.kind = TimelineEvent::kQuit;
    } else {
      return fail("unknown event");
    }
    events.push_back(e);
  }
  out->insert(out->end(), events.begin(), events.end());
  return true;
}

}  // namespace plat::headless
