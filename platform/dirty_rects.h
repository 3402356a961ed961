#pragma once
// What a copy into a framebuffer changed, and which rectangles a presentation uploads. Copies of
// unchanged pixels (the scene redraws its buttons at every pass) must cost no presentation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace plat {

// Copies w x h pixels (src rows srcPitch bytes apart) into dst (rows dstPitch pixels apart),
// writing only rows that differ, and adds to *changed where pixels changed: one rectangle per run
// of changed rows, as wide as the changes in it, placed at (x, y) + its place in the copy.
void CopyChanged(uint32_t* dst, int dstPitch, const uint8_t* src, int64_t srcPitch, int w, int h, int x, int y,
                 std::vector<RECT>* changed);
// The same for a fill of one pixel value.
void FillChanged(uint32_t* dst, int dstPitch, uint32_t px, int w, int h, int x, int y, std::vector<RECT>* changed);

// Adds a changed rectangle to a window's list: one already covered adds nothing, and past
// kMaxDirtyRects the list becomes its union, so a list no presentation takes stays small.
constexpr size_t kMaxDirtyRects = 16;
void AddDirtyRect(std::vector<RECT>* rects, const RECT& r);

// The rectangles to upload for a list, clipped to w x h: near rectangles are merged where the
// union costs little more than its parts, and at most kMaxUploads remain.
constexpr size_t kMaxUploads = 4;
std::vector<RECT> PlanUploads(const std::vector<RECT>& rects, int w, int h);

}  // namespace plat
