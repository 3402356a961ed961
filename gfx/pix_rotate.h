#pragma once
// Zooming and rotating the whole screen picture about its centre, and rotating a picture about a
// point. Sine and cosine are 7-bit fixed point, s = trunc(sin(theta) * 128) and c likewise, with
// theta = angle * 6.283185307 / 360 in double precision (so 30 degrees gives a sine of 63/128).
#include "gfx/CBuffer.h"

// A rectangle as position and size.
struct PixZoomRect {
  int x, y, w, h;
};

// The source and destination rectangles of a zoom by the factor about the centre: above 1 the
// centred W / factor x H / factor part of the source (at least one pixel) onto the whole
// picture; 1 the whole onto the whole; below 1 the whole source onto the centred W x factor by
// H x factor rectangle.
void PixZoomRects(const CBuffer* src, double factor, PixZoomRect* srcRect, PixZoomRect* dstRect);

// Zooms the source into the destination. Only when zooming out is the destination rectangle
// written to *out (when given). Draws (PixZoomScreenDraw) when the factor is not 0 and draw is 1;
// pixels outside the destination rectangle are not touched.
void PixZoomScreen(CBuffer* dst, const CBuffer* src, double factor, PixZoomRect* out, int draw);
void PixZoomScreenDraw(CBuffer* dst, const CBuffer* src, const PixZoomRect& srcRect, const PixZoomRect& dstRect);

// The zoom's rectangles, each destination pixel's stretched source point turned about the centre;
// B, G, R copied from inside the source, black outside; the alpha byte kept. Nothing for factor 0.
// With the destination's MMX flag set, a vector path gives the same pixels.
void PixRotateZoomScreen(CBuffer* dst, const CBuffer* src, double factor, double angle);
void PixRotateZoomScreenDraw(CBuffer* dst, const CBuffer* src, const PixZoomRect& srcRect, const PixZoomRect& dstRect,
                             double angle);

// Draws the source turned by the angle (positive: clockwise on the screen) about (cx, cy) into
// the w x h window at (dstX, dstY). Window pixels whose source point lies outside the source are
// untouched; alphaMode 1 blends B, G, R by the source alpha, any other mode copies them.
void PixBltRotate(CBuffer* dst, int dstX, int dstY, const CBuffer* src, int w, int h, int cx, int cy, double angle,
                  int alphaMode);
