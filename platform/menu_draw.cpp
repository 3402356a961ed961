/*
 * Draws the menu bar and its open popup into pixel blocks and lays them over the client picture to
 * form the whole window. Positions come from LayoutMenu, the same layout the menu loop hit-tests
 * against, so what is drawn is what a click finds. Each block carries its place in window
 * coordinates, and ComposeWindowWithMenu pastes the blocks in order, later ones covering earlier
 * ones.
 */
#include "platform/menu_draw.h"

#include <algorithm>
#include <cstring>

#include "platform/dialog.h"
#include "platform/edit.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "platform/overlay_canvas.h"
#include "platform/window_model.h"

namespace plat {

namespace {

constexpr uint32_t kFace = 0xD4D0C8;      // the bar and popups
constexpr uint32_t kShadow = 0x808080;
constexpr uint32_t kLight = 0xFFFFFF;
constexpr uint32_t kHighlight = 0x0A246A;
// Black, white and this grey read the same in either byte order; a text colour with unequal
// channels has to be written blue first.
constexpr DWORD kTextBlack = 0x000000;     // 0x00BBGGRR
constexpr DWORD kTextWhite = 0xFFFFFF;
constexpr DWORD kTextGrey = 0x808080;

// A 7 x 7 tick with its corner at (x, y).
void Check(OverlayCanvas* c, int x, int y, uint32_t color) {
  // Each point is the top of a stroke 1 pixel wide and 2 high, so {2, 5} fills rows 5 and 6.
  static const int kTick[][2] = {{0, 3}, {1, 4}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {6, 1}};
  for (auto& p : kTick) c->Fill({x + p[0], y + p[1], x + p[0] + 1, y + p[1] + 2}, color);
}

RECT Offset(RECT r, int dx, int dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }

}  // namespace

bool RenderMenuBar(HWND h, int width, MenuPixels* out) {
  if (!IsWindow(h) || !h->menu || width <= 0) return false;
  MenuLayout l = LayoutMenu(h);
  OverlayCanvas c(width, kMenuHeight);
  if (!c.ok()) return false;
  c.Fill({0, 0, width, kMenuHeight}, kFace);
  c.Fill({0, kMenuHeight - 1, width, kMenuHeight}, kShadow);
  for (size_t i = 0; i < l.titles.size(); ++i) {
    const RECT& r = l.titles[i];
    bool open = static_cast<int>(i) == l.popup;
    // Stops 2 pixels short of the bottom, which keeps the shadow line drawn above intact.
    if (open) c.Fill({r.left, r.top + 1, r.right, r.bottom - 2}, kHighlight);
    c.Text(r.left + 7, 3, h->menu->items[i].text, open ? kTextWhite : kTextBlack);
  }
  c.Take(out, {0, 0, width, kMenuHeight});
  return true;
}

bool RenderMenuPopup(HWND h, MenuPixels* out) {
  if (!IsWindow(h) || !h->menu) return false;
  MenuLayout l = LayoutMenu(h);
  // LayoutMenu sets l.popup only for an item that has a popup, so p below is not null.
  if (l.popup < 0) return false;
  const Menu* p = h->menu->items[l.popup].popup;
  RECT pr = l.popupRect;
  int w = pr.right - pr.left, hh = pr.bottom - pr.top;
  OverlayCanvas c(w, hh);
  if (!c.ok()) return false;
  // The three fills nest: what stays visible is a shadow line at the right and bottom and a light
  // line at the left and top.
  c.Fill({0, 0, w, hh}, kShadow);
  c.Fill({0, 0, w - 1, hh - 1}, kLight);
  c.Fill({1, 1, w - 1, hh - 1}, kFace);
  for (size_t k = 0; k < l.items.size(); ++k) {
    const MenuItem& it = p->items[k];
    // From window coordinates to the canvas, whose origin is the popup's corner: the first item
    // starts at (2, 2), its text at x 20, the kItemLeft of the layout.
    RECT r = Offset(l.items[k], -pr.left, -pr.top);
    bool hot = static_cast<int>(k) == l.hot;
    bool grey = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    if (hot) c.Fill(r, kHighlight);
    DWORD color = hot ? kTextWhite : kTextBlack;
    if (grey && !hot) c.Text(r.left + 19, r.top + 5, it.text, kTextWhite);  // the engraved look
    // Applies on the highlight too, so a greyed item under the pointer stays grey.
    if (grey) color = kTextGrey;
    c.Text(r.left + 18, r.top + 4, it.text, color);
    if (it.flags & MF_CHECKED) Check(&c, r.left + 6, r.top + 6, hot ? 0xFFFFFF : 0x000000);
  }
  c.Take(out, pr);
  return true;
}

Picture ComposeWindowWithMenu(HWND h) {
  Picture client = ComposeClient(h);
  Picture pic;
  if (!IsWindow(h)) return pic;
  int strip = MenuStripOf(h);
  pic.width = client.width;
  pic.height = client.height + strip;
  pic.pixels.assign(static_cast<size_t>(pic.width) * pic.height, 0xFF000000u);
  // The client's rows start below the strip, so the copy skips strip full rows.
  std::copy(client.pixels.begin(), client.pixels.end(), pic.pixels.begin() + static_cast<ptrdiff_t>(strip) * pic.width);
  auto put = [&pic](const MenuPixels& m) {
    for (int y = 0; y < m.height; ++y)
      for (int x = 0; x < m.width; ++x) {
        int tx = m.where.left + x, ty = m.where.top + y;
        // A popup can reach past the window's edge; the part outside is dropped.
        if (tx >= 0 && ty >= 0 && tx < pic.width && ty < pic.height)
          pic.pixels[static_cast<size_t>(ty) * pic.width + tx] = m.px[static_cast<size_t>(y) * m.width + x] | 0xFF000000u;
      }
  };
  // Paste order is stacking order: edit fields, bar, popup, then the dialog on top.
  for (const MenuPixels& f : RenderEditFields(h)) put(f);
  MenuPixels m;
  if (strip && RenderMenuBar(h, pic.width, &m)) put(m);
  if (strip && RenderMenuPopup(h, &m)) put(m);
  if (RenderDialog(h, &m)) put(m);
  return pic;
}

}  // namespace plat
