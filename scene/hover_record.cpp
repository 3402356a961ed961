/*
 * Decides whether a hover pass can be left out by comparing its description and the pixels it
 * covered with those of the last drawn pass. A pass runs Begin, then Add and AddRect, then
 * Unchanged; if it is drawn, Keep must follow before the next Begin, because Keep reads the
 * description still being held. The pixels are stored as one packed byte run per screen, in the
 * order of keptSpans_.
 */
#include "scene/hover_record.h"

#include <algorithm>
#include <cstring>

// The cut rectangle goes into the description too, so a moved or resized button makes next_
// differ. With x = -10 and w = 30 it becomes x 0, w 20; a rectangle wholly off the screen adds
// nothing.
void HoverRecord::AddRect(int x, int y, int w, int h) {
  const int x1 = std::max(x, 0), y1 = std::max(y, 0);
  const int x2 = std::min(x + w, kVsWidth), y2 = std::min(y + h, kVsHeight);
  if (x1 >= x2 || y1 >= y2) return;
  rects_.push_back({x1, y1, x2 - x1, y2 - y1});
  next_.insert(next_.end(), {x1, y1, x2 - x1, y2 - y1});
}

std::vector<HoverRecord::Span> HoverRecord::Spans(const std::vector<Rect>& rects) {
  std::vector<Span> spans;
  if (rects.empty()) return spans;
  int top = kVsHeight, bottom = 0;
  for (const Rect& r : rects) top = std::min(top, r.y), bottom = std::max(bottom, r.y + r.h);
  std::vector<std::pair<int, int>> runs;
  for (int y = top; y < bottom; ++y) {
    runs.clear();
    for (const Rect& r : rects)
      if (y >= r.y && y < r.y + r.h) runs.push_back({r.x, r.x + r.w});
    std::sort(runs.begin(), runs.end());
    for (size_t i = 0; i < runs.size();) {
      int x1 = runs[i].first, x2 = runs[i].second;
      // Sorted runs that overlap or touch become one: 10..50 and 40..80 give a single span with x
      // 10 and w 70.
      for (++i; i < runs.size() && runs[i].first <= x2; ++i) x2 = std::max(x2, runs[i].second);
      spans.push_back({y, x1, x2 - x1});
    }
  }
  return spans;
}

// Walks the spans in the order Copy packed them, four bytes a pixel, so kept must come from the
// same span list.
bool HoverRecord::Same(const VirtualScreen* vs, const std::vector<Span>& spans, const std::vector<uint8_t>& kept) {
  const uint8_t* k = kept.data();
  for (const Span& s : spans) {
    const size_t n = static_cast<size_t>(s.w) * 4;
    if (std::memcmp(vs->m_pBits + static_cast<size_t>(s.y) * kVsPitch + static_cast<size_t>(s.x) * 4, k, n) != 0)
      return false;
    k += n;
  }
  return true;
}

void HoverRecord::Copy(const VirtualScreen* vs, const std::vector<Span>& spans, std::vector<uint8_t>* out) {
  size_t bytes = 0;
  for (const Span& s : spans) bytes += static_cast<size_t>(s.w) * 4;
  out->resize(bytes);
  uint8_t* k = out->data();
  for (const Span& s : spans) {
    const size_t n = static_cast<size_t>(s.w) * 4;
    std::memcpy(k, vs->m_pBits + static_cast<size_t>(s.y) * kVsPitch + static_cast<size_t>(s.x) * 4, n);
    k += n;
  }
}

bool HoverRecord::Unchanged(const VirtualScreen* layers, const VirtualScreen* final) const {
  if (!valid_ || !layers || !final || !layers->m_pBits || !final->m_pBits || next_ != kept_) return false;
  // The final screen first: whatever drew over the buttons since shows there.
  return Same(final, keptSpans_, final_) && Same(layers, keptSpans_, layers_);
}

void HoverRecord::Keep(const VirtualScreen* layers, const VirtualScreen* final) {
  // Stays false when a screen is missing, so an old record cannot match afterwards.
  valid_ = false;
  if (!layers || !final || !layers->m_pBits || !final->m_pBits) return;
  kept_ = next_;
  keptSpans_ = Spans(rects_);
  Copy(layers, keptSpans_, &layers_);
  Copy(final, keptSpans_, &final_);
  valid_ = true;
}

void HoverRecord::Clear() { valid_ = false; }
