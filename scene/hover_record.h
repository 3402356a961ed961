#pragma once
// What the last hover pass drew of a window's buttons, so that a pass with nothing new draws
// nothing. The hover draws every button from the composed layers (vs2) into the final screen
// (vs4) on every pass of a prompt; the result depends only on what is drawn (pictures, cells,
// places, the frame and its opacity) and on the layers under it. When all of that is as it was
// and the final screen still holds what the last pass put there, drawing again would give the
// same pixels, so the pass is left out.
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "gfx/VirtualScreen.h"

class HoverRecord {
 public:
  // The description of a pass: every value that decides its pixels, in drawing order.
  void Begin() { next_.clear(), rects_.clear(); }
  void Add(std::initializer_list<int64_t> values) { next_.insert(next_.end(), values); }
  // A rectangle the pass draws (x, y, w, h on the screen; cut to it here).
  void AddRect(int x, int y, int w, int h);

  // True when the pass described since Begin would draw exactly what both screens already hold.
  bool Unchanged(const VirtualScreen* layers, const VirtualScreen* final) const;
  // After the pass is drawn: keeps its description and the pixels of its rectangles.
  void Keep(const VirtualScreen* layers, const VirtualScreen* final);
  // Forgets the last pass (the next one draws).
  void Clear();

 private:
  struct Rect {
    int x, y, w, h;
  };
  // A run of pixels of one row: the rectangles' union row by row, so that overlapping buttons and
  // tips are compared once.
  struct Span {
    int y, x, w;
  };
  static std::vector<Span> Spans(const std::vector<Rect>& rects);
  static bool Same(const VirtualScreen* vs, const std::vector<Span>& spans, const std::vector<uint8_t>& kept);
  static void Copy(const VirtualScreen* vs, const std::vector<Span>& spans, std::vector<uint8_t>* out);

  std::vector<int64_t> next_, kept_;
  std::vector<Rect> rects_;
  std::vector<Span> keptSpans_;
  std::vector<uint8_t> layers_, final_;
  bool valid_ = false;
};
