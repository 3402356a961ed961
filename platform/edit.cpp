/*
 * Keeps the text, caret and selection of each edit window in an EditState hung on the window's
 * widget pointer, and changes them in answer to window messages. EditProc passes keys to OnKey and
 * typed characters to Insert; both end in Changed when the text is altered, which posts the
 * notifications to the parent. Text is CP932 and offsets count bytes, so every step through it
 * goes by CharLen. RenderEditFields reads the same state to draw the fields.
 */
#include "platform/edit.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "platform/cp932.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/overlay_canvas.h"
#include "platform/window.h"
#include "platform/window_model.h"

namespace plat {

namespace {

struct EditState {
  std::string text;      // CP932
  size_t caret = 0;      // byte offsets, always on character boundaries
  size_t anchor = 0;     // the other end of the selection
  size_t limit = kEditDefaultLimit;
  int lead = -1;         // a lead byte waiting for its trail byte
  bool composing = false;
  HFONT font = nullptr;
  UINT id = 0;
};

// The cast is unchecked: ask only for windows of the edit class, as RenderEditFields does by
// comparing the class name first. Null before WM_CREATE and after WM_NCDESTROY.
EditState* StateOf(HWND h) { return IsWindow(h) ? static_cast<EditState*>(h->widget.get()) : nullptr; }

// Offsets of every character boundary of the text.
size_t Prev(const std::string& s, size_t at) {
  size_t last = 0;
  // Walks from the start because a CP932 trail byte can look like a lead byte or a single
  // character, so stepping backwards is ambiguous. For "A" and a two-byte character, 3 gives 1 and
  // 1 gives 0; an offset inside a character gives that character's start.
  for (size_t i = 0; i < at;) {
    last = i;
    i += CharLen(s.c_str() + i, s.c_str() + s.size());
  }
  return last;
}

size_t Next(const std::string& s, size_t at) {
  return at >= s.size() ? s.size() : at + CharLen(s.c_str() + at, s.c_str() + s.size());
}

// The longest prefix of add that fits in room bytes, ending on a character boundary.
std::string Fit(const std::string& add, size_t room) {
  size_t n = 0;
  while (n < add.size()) {
    size_t len = CharLen(add.c_str() + n, add.c_str() + add.size());
    // With room for 2 bytes, "A" followed by a two-byte character is cut to "A", never to half a
    // character.
    if (n + len > room) break;
    n += len;
  }
  return add.substr(0, n);
}

// Both notifications of the desktop's edit control, in its order: EN_UPDATE (the text is about
// to be shown) and EN_CHANGE (it has been).
void Changed(HWND h, EditState* s) {
  MenuChanged();
  // Posted, not sent, so the parent acts after the edit is complete. The code goes in the high
  // word and the control id in the low one: id 5 with EN_UPDATE gives 0x04000005.
  if (HWND parent = GetParent(h))
    for (DWORD code : {EN_UPDATE, EN_CHANGE})
      PostMessage(parent, WM_COMMAND, static_cast<WPARAM>((s->id & 0xFFFF) | (code << 16)), reinterpret_cast<LPARAM>(h));
}

// False means that nothing was selected, which tells OnKey to delete a single character instead.
bool DeleteSelection(EditState* s) {
  if (s->caret == s->anchor) return false;
  size_t a = std::min(s->caret, s->anchor), b = std::max(s->caret, s->anchor);
  s->text.erase(a, b - a);
  s->caret = s->anchor = a;
  return true;
}

void Insert(HWND h, EditState* s, const std::string& add) {
  // The selection goes first so that its bytes count as room: a full field of 10 bytes with 4
  // selected can take 4 new ones.
  bool changed = DeleteSelection(s);
  // The limit can have been lowered below the present length; the test keeps the unsigned
  // subtraction from wrapping.
  std::string fit = Fit(add, s->limit > s->text.size() ? s->limit - s->text.size() : 0);
  if (!fit.empty()) {
    s->text.insert(s->caret, fit);
    s->caret += fit.size();
    s->anchor = s->caret;
    changed = true;
  }
  // Typing over a selection notifies even if none of the new text fitted, since the deletion
  // changed the text.
  if (changed) Changed(h, s);
}

bool ShiftDown() {
  BYTE k[256];
  ReadKeyboardState(k);
  return (k[DIK_LSHIFT] | k[DIK_RSHIFT]) & 0x80;
}

void Move(EditState* s, size_t to) {
  s->caret = to;
  // With Shift held the anchor stays, so the selection stretches from it to the new caret.
  if (!ShiftDown()) s->anchor = to;
  MenuChanged();
}

void OnKey(HWND h, EditState* s, UINT vk) {
  switch (vk) {
    case VK_BACK:
      if (!DeleteSelection(s)) {
        // Nothing to delete at the start of the text, so no notification is posted.
        if (s->caret == 0) return;
        size_t p = Prev(s->text, s->caret);
        s->text.erase(p, s->caret - p);
        s->caret = s->anchor = p;
      }
      Changed(h, s);
      return;
    case VK_DELETE:
      if (!DeleteSelection(s)) {
        if (s->caret >= s->text.size()) return;
        s->text.erase(s->caret, Next(s->text, s->caret) - s->caret);
      }
      Changed(h, s);
      return;
    case VK_HOME: Move(s, 0); return;
    case VK_END: Move(s, s->text.size()); return;
    case VK_LEFT: Move(s, Prev(s->text, s->caret)); return;
    case VK_RIGHT: Move(s, Next(s->text, s->caret)); return;
  }
}

LRESULT EditProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  EditState* s = StateOf(h);
  // Creation and destruction come before the null check because they make and drop the state;
  // after the reset s must not be used.
  switch (msg) {
    case WM_CREATE: {
      auto st = std::make_shared<EditState>();
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lp);
      // For a child window the hMenu field carries the control id, not a menu.
      st->id = static_cast<UINT>(reinterpret_cast<uintptr_t>(cs->hMenu));
      h->widget = st;
      return 0;
    }
    case WM_NCDESTROY:
      h->widget.reset();
      return 0;
  }
  if (!s) return DefWindowProc(h, msg, wp, lp);
  switch (msg) {
    case WM_SETTEXT: {
      const char* t = reinterpret_cast<const char*>(lp);
      s->text = Fit(t ? t : "", s->limit);
      s->caret = s->anchor = s->text.size();
      // A lead byte still waiting would otherwise pair with the first byte typed after the new
      // text.
      s->lead = -1;
      Changed(h, s);
      return 1;
    }
    case WM_GETTEXT: {
      char* buf = reinterpret_cast<char*>(lp);
      return buf && wp ? static_cast<LRESULT>(CopyCut(buf, wp, s->text)) : 0;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(s->text.size());
    case WM_SETFONT:
      s->font = reinterpret_cast<HFONT>(wp);
      MenuChanged();
      return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(s->font);
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer is not cut; Insert just finds no
      // room.
      s->limit = wp ? std::min<size_t>(wp, 0x7FFFFFFE) : 0x7FFFFFFE;
      return 0;
    case EM_SETSEL: {
      auto clampTo = [s](LPARAM v) {
        size_t p = v < 0 ? s->text.size() : std::min(static_cast<size_t>(v), s->text.size());
        // An offset inside a two-byte character moves back to its start: stepping on and back
        // again returns to p only when p is a boundary. Negative values mean the end, so 0 and -1
        // select everything.
        return Prev(s->text, Next(s->text, p)) == p || p == s->text.size() ? p : Prev(s->text, p);
      };
      s->anchor = clampTo(static_cast<LPARAM>(static_cast<intptr_t>(wp)));
      s->caret = clampTo(lp);
      MenuChanged();
      return 0;
    }
    case EM_GETLINE: {
      char* buf = reinterpret_cast<char*>(lp);
      if (!buf || wp != 0) return 0;  // a single-line field has line 0 only
      WORD cap;
      // The size must be read before the text overwrites it; memcpy is used as the buffer need not
      // be aligned for a WORD.
      std::memcpy(&cap, buf, sizeof cap);
      const size_t n = std::min<size_t>(cap, s->text.size());
      std::memcpy(buf, s->text.data(), n);
      return static_cast<LRESULT>(n);
    }
    case EM_GETSEL:
      return MAKELPARAM(static_cast<WORD>(std::min(s->caret, s->anchor)), static_cast<WORD>(std::max(s->caret, s->anchor)));
    case WM_IME_STARTCOMPOSITION: s->composing = true; return 0;
    case WM_IME_ENDCOMPOSITION:
      s->composing = false;
      MenuChanged();
      return 0;
    case WM_KEYDOWN:
      if (s->composing) return 0;  // the input method has the keys
      if (wp == VK_TAB || wp == VK_RETURN) {
        if (HWND p = GetParent(h)) PostMessage(p, WM_KEYDOWN, wp, lp);
        return 0;
      }
      OnKey(h, s, static_cast<UINT>(wp));
      return 0;
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
      if (HWND p = GetParent(h)) PostMessage(p, msg, wp, lp);
      return 0;
    case WM_CHAR: {
      unsigned char c = static_cast<unsigned char>(wp);
      if (s->lead >= 0) {
        char two[2] = {static_cast<char>(s->lead), static_cast<char>(c)};
        s->lead = -1;
        // The pair goes in as one string, so the text never holds a lone lead byte. A byte that
        // cannot be a trail byte discards both.
        if (c >= 0x40 && c != 0x7F) Insert(h, s, std::string(two, 2));
        return 0;
      }
      if (IsLeadByte(c)) {
        s->lead = c;
        return 0;
      }
      // Control characters are dropped here; Backspace, for one, has already been handled as a
      // key.
      if (c >= 0x20 && c != 0x7F) Insert(h, s, std::string(1, static_cast<char>(c)));
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      MenuChanged();
      return 0;
  }
  return DefWindowProc(h, msg, wp, lp);
}

}  // namespace

void RegisterEditClass() {
  WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = EditProc;
  wc.lpszClassName = "edit";
  RegisterClassEx(&wc);  // 0 when it exists already
}

std::vector<MenuPixels> RenderEditFields(HWND top) {
  std::vector<MenuPixels> out;
  // Client coordinates start below the menu strip, but the pictures are placed in window
  // coordinates that include it.
  int strip = GetMenu(top) ? kMenuHeight : 0;
  for (HWND h : ChildWindows(top)) {
    if (CompareNoCase(h->className.c_str(), "edit") != 0) continue;
    EditState* s = StateOf(h);
    if (!s || !IsWindowVisible(h)) continue;
    RECT r;
    GetWindowRect(h, &r);
    POINT o{r.left, r.top};
    ScreenToClient(top, &o);
    int w = r.right - r.left, hh = r.bottom - r.top;
    if (w <= 0 || hh <= 0) continue;
    OverlayCanvas c(w, hh);
    if (!c.ok()) continue;
    HDC dc = c.dc();
    c.Fill({0, 0, w, hh}, 0x7A7A7A);
    c.Fill({1, 1, w - 1, hh - 1}, 0xFFFFFF);
    if (s->font) SelectObject(dc, s->font);
    TEXTMETRICA tm = {};
    GetTextMetricsA(dc, &tm);
    // Centres the line: a height of 20 with ascent and descent of 12 in sum starts it at 4. A font
    // taller than the field starts at 0.
    int ty = std::max(0, (hh - static_cast<int>(tm.tmAscent + tm.tmDescent)) / 2);
    // Widths of the text up to the caret and the selection, by drawing nothing: ABC widths.
    auto widthTo = [&](size_t end) {
      int x = 0;
      for (size_t i = 0; i < end;) {
        size_t len = CharLen(s->text.c_str() + i, s->text.c_str() + s->text.size());
        // A two-byte character is looked up with its lead byte high: 0x82 0xA0 becomes 0x82A0.
        UINT code = len == 2 ? (static_cast<unsigned char>(s->text[i]) << 8) | static_cast<unsigned char>(s->text[i + 1])
                             : static_cast<unsigned char>(s->text[i]);
        ABC abc = {};
        // The three widths add up to the advance; A and C can be negative where a glyph overhangs.
        if (GetCharABCWidthsA(dc, code, code, &abc)) x += abc.abcA + static_cast<int>(abc.abcB) + abc.abcC;
        i += len;
      }
      return x;
    };
    size_t a = std::min(s->caret, s->anchor), b = std::max(s->caret, s->anchor);
    // Drawn before the text, which would otherwise be covered, and clamped to stay inside the
    // border.
    if (a != b) c.Fill({std::max(3 + widthTo(a), 1), 2, std::min(3 + widthTo(b), w - 1), hh - 2}, 0x0A246A);
    c.Text(3, ty, s->text, 0x000000);
    if (GetFocus() == h) {
      int cx = 3 + widthTo(s->caret);
      // The text does not scroll, so a caret past the right edge is left out.
      if (cx < w - 1) c.Fill({cx, 2, cx + 1, hh - 2}, 0x000000);
    }
    MenuPixels m;
    c.Take(&m, {o.x, o.y + strip, o.x + w, o.y + strip + hh});
    out.push_back(std::move(m));
  }
  return out;
}

}  // namespace plat
