#pragma once
// What a copy into a framebuffer changed, and which rectangles a presentation uploads. Copies of
// unchanged pixels (the scene redraws its buttons at every pass) must cost no presentation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/win32.h"

namespace plat {

// Copies w x h pixels (src rows srcPitch bytes apart) into dst (rows dstPitch pixels apart),
// writing only rows that differ. Returns the rectangle, relative to the copy's top-left, that
// holds every pixel that changed; empty (left >= right) when none did.
RECT CopyChanged(uint32_t* dst, int dstPitch, const uint8_t* src, int64_t srcPitch, int w, int h);
// The same for a fill of one pixel value.
RECT FillChanged(uint32_t* dst, int dstPitch, uint32_t px, int w, int h);

// Adds a changed rectangle to a window's list: one already covered adds nothing, and past
// kMaxDirtyRects the list becomes its union, so a list no presentation takes stays small.
constexpr size_t kMaxDirtyRects = 16;
void AddDirtyRect(std::vector<RECT>* rects, const RECT& r);

// The rectangles to upload for a list, clipped to w x h: near rectangles are merged where the
// union costs little more than its parts, and at most kMaxUploads remain.
constexpr size_t kMaxUploads = 4;
std::vector<RECT> PlanUploads(const std::vector<RECT>& rects, int w, int h);

}  // namespace plat
