/*
 * Turns a staged save into the bytes of a slot file and back, without touching the running game.
 * GameSaveBytes writes a header and then sections in a fixed order, each opened by a tag word;
 * ParseGameSave walks the same order with a Reader, so a change to one side needs its match in the
 * other. Numbers take a 32-bit word each, even the small ones. Most lists carry no count and end
 * where the next section's tag stands, or at the end of the data for the gauges. The first failed
 * read is remembered in the Reader, and the parser answers with an error and the section it had
 * reached.
 */
#include "save/game_save_stage.h"

#include <cstring>

#include "save/save_image.h"

namespace {

// Packs up to four characters into a word, the first in the lowest byte: "FP" is 0x46 | 0x50 << 8
// = 0x5046. A fifth character would shift by 32, which is undefined for this type.
constexpr uint32_t Tag(const char* s) {
  uint32_t v = 0;
  for (int i = 0; s[i]; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(s[i])) << (8 * i);
  return v;
}
constexpr uint32_t kStk = Tag("STK"), kVar = Tag("VAR"), kDef = Tag("DEF"), kSel = Tag("SEL"), kWnd = Tag("WND"),
                   kFrm = Tag("FRM"), kFp = Tag("FP"), kPp = Tag("PP"), kBtn = Tag("BTN"), kSpr = Tag("SPR"),
                   kBuf = Tag("BUF"), kAnm = Tag("ANM"), kGg = Tag("GG"), kTmb = Tag("TMB");

// Built from single bytes, lowest first, so neither the alignment of p nor the machine's byte
// order matters. The casts keep a high top byte from being shifted into the sign of an int.
uint32_t WordAt(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// ---- writing

void PutFixed(std::vector<uint8_t>* out, const std::string& s, size_t bytes) {
  const size_t n = std::min(s.size(), bytes - 1);  // a longer name is cut so that its NUL fits
  out->insert(out->end(), s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n));
  // At least one zero always follows, since n is at most bytes - 1: "abc" in a field of 32 is 3
  // characters and 29 zeros.
  out->insert(out->end(), bytes - n, 0);
}
void PutPadded(std::vector<uint8_t>* out, const std::string& s) {
  // A string holds no NUL of its own; one that came with one stops there.
  PutPaddedString(out, s.c_str(), std::strlen(s.c_str()));
}
void PutI(std::vector<uint8_t>* out, int32_t v) { PutWord(out, static_cast<uint32_t>(v)); }
// The first value lands in the top byte: 1, 2, 3, 4 give 0x01020304. The parser takes the colours
// apart with the same shifts.
uint32_t Packed(uint8_t a, uint8_t b, uint8_t c, uint8_t d) {
  return static_cast<uint32_t>(a) << 24 | static_cast<uint32_t>(b) << 16 | static_cast<uint32_t>(c) << 8 | d;
}

bool HasValue(int32_t type) { return type == '!' || type == '%' || type == '$'; }

// The items of a container follow its name and type directly, with no count and no end mark;
// ReadVars has to find the end from the records themselves. Only one level is written: an item
// that is itself a container leaves just its name and type.
void PutVar(std::vector<uint8_t>* out, const StagedVar& v) {
  PutPadded(out, v.name);
  PutI(out, v.type);
  if (v.type == '!' || v.type == '%') PutWord(out, v.bits);
  else if (v.type == '$') PutPadded(out, v.text);
  else if (v.type == '*')
    for (const StagedVar& item : v.items) {
      PutPadded(out, item.name);
      PutI(out, item.type);
      if (item.type == '!' || item.type == '%') PutWord(out, item.bits);
      else if (item.type == '$') PutPadded(out, item.text);
    }
}

void PutIcon(std::vector<uint8_t>* out, const char* tag, const StagedIcon& icon, bool placement) {
  if (!icon.present) return;
  PutWord(out, Tag(tag));
  PutFixed(out, icon.name, 32);
  PutI(out, icon.x);
  PutI(out, icon.y);
  // The three icons differ in length after the tag: "FRM" ends here, "PP" adds the cell count, and
  // "FP" adds the placement too. The flags given to ReadIcon must agree with this.
  if (std::strcmp(tag, "FRM") == 0) return;
  PutI(out, icon.cellsM1);
  if (placement) PutI(out, icon.placement);
}

// ---- reading

class Reader {
 public:
  Reader(const uint8_t* data, size_t size) : c_(data, size) {}
  // Goes false at the first failed read, after which words come back as 0 and strings as empty. A
  // run of fields can therefore be read first and checked once at its end.
  bool ok = true;
  const char* where = "header";

  bool AtEnd() const { return c_.Left() == 0; }
  // Reads from a copy, so the position does not move. It gives 0 both for a zero word and when
  // fewer than four bytes are left, which is why PeekIs looks at the length as well.
  uint32_t Peek() {
    SaveCursor copy = c_;
    uint32_t v = 0;
    if (!copy.TakeWord(&v)) return 0;
    return v;
  }
  bool PeekIs(uint32_t tag) { return c_.Left() >= 4 && Peek() == tag; }
  uint32_t Word() {
    uint32_t v = 0;
    if (!c_.TakeWord(&v)) ok = false;
    return ok ? v : 0;
  }
  int32_t I32() { return static_cast<int32_t>(Word()); }
  // Keeps the low 16 bits, which undoes the sign extension of the writer: -5 was stored as
  // 0xFFFFFFFB and comes back as -5.
  int16_t I16() { return static_cast<int16_t>(Word()); }
  int8_t I8() { return static_cast<int8_t>(Word()); }
  uint8_t U8() { return static_cast<uint8_t>(Word()); }
  uint16_t U16() { return static_cast<uint16_t>(Word()); }
  // A fixed field: the text up to its first NUL, cut to bytes - 1 when it has none.
  std::string Fixed(size_t bytes) {
    if (!ok || c_.Left() < bytes) {
      ok = false;
      return {};
    }
    const char* p = reinterpret_cast<const char*>(c_.Here());
    std::string s(p, strnlen(p, bytes - 1));
    c_.Skip(bytes);
    return s;
  }
  std::string Padded() {
    const char* s = nullptr;
    size_t n = 0;
    if (!ok || !c_.TakePaddedString(&s, &n)) {
      ok = false;
      return {};
    }
    return std::string(s, n);
  }
  bool Expect(uint32_t tag) {
    // The word is consumed whether it matches or not. After an earlier failure Word gives 0, which
    // equals no tag, so this also reports errors left by the loop before it.
    if (Word() != tag) ok = false;
    return ok;
  }
  SaveCursor Mark() const { return c_; }
  void Rewind(const SaveCursor& at) { c_ = at; }
  bool ZeroBytes(size_t n) {
    if (c_.Left() < n) return false;
    for (size_t i = 0; i < n; ++i)
      if (c_.Here()[i]) return false;
    return true;
  }
  uint8_t FirstByte() const { return c_.Left() ? c_.Here()[0] : 0; }
  size_t Left() const { return c_.Left(); }

 private:
  SaveCursor c_;
};

// A container comes back without its items; ReadVars collects those, because only it knows the tag
// at which the list ends.
StagedVar ReadVarRecord(Reader* r) {
  StagedVar v;
  v.name = r->Padded();
  v.type = r->I32();
  if (v.type == '!' || v.type == '%') v.bits = r->Word();
  else if (v.type == '$') v.text = r->Padded();
  return v;
}

// Only the interpreter's container item names ("que", "stack", "pool") continue a container, so
// that an empty container followed by an ordinary variable reads back as it was written.
bool IsItemName(const std::string& name) { return name == "que" || name == "stack" || name == "pool"; }

// Reads variables up to endTag, which stays unread for the caller's Expect. After a container,
// records are read on trial: the first must bear an item name, the later ones the same name as the
// first. For a container followed by "que", "que" and "x", two items are taken, and "x" is read
// again as a variable of its own.
bool ReadVars(Reader* r, uint32_t endTag, std::vector<StagedVar>* out) {
  while (r->ok && !r->PeekIs(endTag)) {
    // The data ended without the closing tag: this marks the reader as failed and returns false in
    // one step.
    if (r->AtEnd()) return r->ok = false;
    StagedVar v = ReadVarRecord(r);
    if (v.type == '*') {
      std::string itemName;
      while (r->ok && !r->PeekIs(endTag) && !r->AtEnd()) {
        SaveCursor at = r->Mark();
        StagedVar item = ReadVarRecord(r);
        const bool belongs = r->ok && HasValue(item.type) &&
                             (itemName.empty() ? IsItemName(item.name) : item.name == itemName);
        if (!belongs) {
          // A failed trial read is not yet an error. The flag is cleared and the position put
          // back, and the outer loop reads the same bytes as an ordinary variable, failing there
          // if they are really damaged.
          r->ok = true;
          r->Rewind(at);
          break;
        }
        itemName = item.name;
        v.items.push_back(std::move(item));
      }
    }
    if (r->ok) out->push_back(std::move(v));
  }
  return r->ok;
}

// The caller has already taken the tag. The icon counts as present from here on, even if its name
// turns out empty.
void ReadIcon(Reader* r, StagedIcon* icon, bool cells, bool placement) {
  icon->present = true;
  icon->name = r->Fixed(32);
  icon->x = r->I16();
  icon->y = r->I16();
  if (cells) icon->cellsM1 = r->I8();
  if (placement) icon->placement = r->I32();
}

// A window button's record: 28 words.
constexpr size_t kWindowButtonBytes = 28 * 4;
constexpr uint32_t kMostWindowButtons = 4096;

// The fields add up to kWindowButtonBytes: three names of 8 words and four coordinates of 1 word
// make 28. A change here must be carried over to that constant.
StagedWindowButton ReadWindowButton(Reader* r) {
  StagedWindowButton b;
  b.picture = r->Fixed(32);
  b.action = r->Fixed(32);
  b.x = r->I16();
  b.y = r->I16();
  b.picture2 = r->Fixed(32);
  b.x2 = r->I16();
  b.y2 = r->I16();
  return b;
}

// Files written before the windows carried their button counts (the first word 0): after a
// window's buttons a named button starts with a non-zero byte, an empty one with 32 zero bytes,
// and anything else starts the next window. The bytes alone cannot tell an empty button from a
// window at 0, 0 of size 0 and state 0; files written now never ask.
bool NextIsUncountedWindowButton(Reader* r) {
  // The tag is ruled out first because its "S" is a non-zero byte as well and would pass for the
  // start of a button's name.
  if (r->PeekIs(kSpr) || r->AtEnd()) return false;
  return r->FirstByte() != 0 || r->ZeroBytes(32);
}

}  // namespace

// The 64-bit FNV-1a hash: each byte is XORed in before the multiplication, which wraps at 64 bits.
// Slot files store the result, so any change here would stop existing thumbnails from matching. No
// bytes at all give the starting value.
uint64_t ThumbnailPrint(const uint8_t* bytes, size_t size) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

// Needs just the first 16 bytes of a file: the marker word, the tag at 4, the low half of the
// print at 8 and the high half at 12. Shorter data or another tag gives a claim that is not known.
ThumbnailClaim ReadThumbnailClaim(const uint8_t* head, size_t size) {
  ThumbnailClaim c;
  if (size < 16 || WordAt(head + 4) != kTmb) return c;
  c.known = true;
  c.print = WordAt(head + 8) | static_cast<uint64_t>(WordAt(head + 12)) << 32;
  return c;
}

std::vector<uint8_t> GameSaveBytes(const GameSaveStage& s) {
  std::vector<uint8_t> out;
  out.reserve(65536);
  PutWord(&out, 1);
  if (s.thumbnailKnown) {
    PutWord(&out, kTmb);
    PutWord(&out, static_cast<uint32_t>(s.thumbnailPrint));
    PutWord(&out, static_cast<uint32_t>(s.thumbnailPrint >> 32));
  } else {
    // Three zero words take the place of the tag and print, so the memo starts at byte 16 in
    // either case.
    out.insert(out.end(), 12, 0);
  }
  PutFixed(&out, s.memo, 64);
  PutFixed(&out, s.comment, 32);
  PutFixed(&out, s.voice, 32);
  PutFixed(&out, s.scriptFile, 32);
  PutFixed(&out, s.label, 32);
  PutFixed(&out, s.subLabel, 32);
  PutI(&out, s.line);
  PutI(&out, s.textOffset);
  PutPadded(&out, s.logLine);
  PutPadded(&out, s.markText);
  PutWord(&out, s.bgm.mode);
  PutWord(&out, s.bgm.hold);
  PutFixed(&out, s.bgm.name, 32);
  PutWord(&out, s.se.mode);
  PutFixed(&out, s.se.name, 32);
  PutWord(&out, s.env.mode);
  PutFixed(&out, s.env.name, 32);
  for (int32_t v : {s.colorFilter, s.curWindow, s.scriptMode, static_cast<int32_t>(s.pendState), s.sceneReady,
                    s.textContinues})
    PutI(&out, v);

  PutWord(&out, kStk);
  for (const StagedFrame& f : s.frames) {
    // A "top" frame is complete with its name; the other kinds add their fields below.
    PutPadded(&out, f.name);
    if (f.name == "wh") {
      PutI(&out, f.n);
    } else if (f.name == "jsb") {
      PutPadded(&out, f.s1);
      PutI(&out, f.n);
    } else if (f.name == "gsb") {
      PutPadded(&out, f.s1);
      PutPadded(&out, f.s2);
      PutI(&out, f.n);
      PutPadded(&out, f.s3);
    }
  }
  PutWord(&out, kVar);
  for (const StagedVar& v : s.vars) PutVar(&out, v);
  PutWord(&out, kDef);
  for (const StagedVar& v : s.constants) PutVar(&out, v);
  PutWord(&out, kSel);
  PutWord(&out, static_cast<uint32_t>(s.choices.size()));
  for (const StagedChoice& c : s.choices) {
    for (int16_t v : {c.x, c.y, c.w, c.h}) PutI(&out, v);
    PutPadded(&out, c.text);
  }
  PutWord(&out, kWnd);
  for (const StagedWindow& w : s.windows) {
    // The first word, which older files leave 0, counts the buttons that follow under "BTN", so
    // that where a window's buttons end never depends on what the next record looks like.
    const bool buttons = w.hasButtons && !w.buttons.empty();
    PutWord(&out, buttons ? static_cast<uint32_t>(w.buttons.size()) : 0);
    for (int16_t v : {w.x, w.y, w.w, w.h}) PutI(&out, v);
    PutWord(&out, w.state);
    for (int16_t v : {w.areaLeft, w.areaTop, w.areaW, w.areaH}) PutI(&out, v);
    PutWord(&out, Packed(w.toneR, w.toneG, w.toneB, w.toneX));
    PutWord(&out, w.opacity);
    PutI(&out, w.originX);
    PutI(&out, w.originY);
    for (uint8_t v : {w.lineGap, w.charGap, w.lines, w.columns}) PutWord(&out, v);
    PutIcon(&out, "FRM", w.frame, false);
    PutIcon(&out, "FP", w.pagePrompt, true);
    PutIcon(&out, "PP", w.linePrompt, false);
    if (buttons) {
      PutWord(&out, kBtn);
      for (const StagedWindowButton& b : w.buttons) {
        PutFixed(&out, b.picture, 32);
        PutFixed(&out, b.action, 32);
        PutI(&out, b.x);
        PutI(&out, b.y);
        PutFixed(&out, b.picture2, 32);
        PutI(&out, b.x2);
        PutI(&out, b.y2);
      }
    }
  }
  PutWord(&out, kSpr);
  for (const StagedSprite& p : s.sprites) {
    PutFixed(&out, p.name, 32);
    // The elements have different widths, and a braced list in a range-for needs a single type,
    // hence the int32_t around each.
    for (int32_t v : {int32_t{p.x}, int32_t{p.y}, int32_t{p.cellsM1}, int32_t{p.curCell}}) PutI(&out, v);
    for (int32_t v : {int32_t{p.cls}, int32_t{p.blend}, int32_t{p.align}}) PutI(&out, v);
    PutWord(&out, p.curSeq);
  }
  PutWord(&out, kBuf);
  const StagedBuf& b = s.buf;
  for (int32_t v : {b.rasterState, b.rasterKind, static_cast<int32_t>(b.fillColor), b.readAlreadyMark,
                    b.buttonCancel, b.weatherState, b.weatherKind, b.overlayState})
    PutI(&out, v);
  PutFixed(&out, b.overlayName, 32);
  PutI(&out, b.overlayA);
  PutI(&out, b.overlayB);
  // The same tag as the one inside a window, but here it opens the scene's own buttons. The place
  // in the order tells them apart.
  PutWord(&out, kBtn);
  for (const StagedButton& t : s.buttons) {
    PutFixed(&out, t.name, 32);
    PutI(&out, t.x);
    PutI(&out, t.y);
    PutPadded(&out, t.caption);
    PutI(&out, t.captionX);
    PutI(&out, t.captionY);
  }
  // This section consists of its tag alone, and the parser expects the next tag straight after it.
  PutWord(&out, kAnm);
  PutWord(&out, kGg);
  for (const StagedGauge& g : s.gauges) {
    PutWord(&out, Packed(g.r, g.g, g.b, g.x4));
    for (int32_t v : {int32_t{g.x}, int32_t{g.y}, int32_t{g.w}, int32_t{g.h}, int32_t{g.tint}, int32_t{g.shown},
                      int32_t{g.dir}, int32_t{g.max}, int32_t{g.value}})
      PutI(&out, v);
  }
  return out;
}

GameSaveError ParseGameSave(const uint8_t* data, size_t size, const GameSaveLimits& lim, GameSaveStage* s,
                            std::string* where) {
  *s = GameSaveStage{};
  Reader r(data, size);
  GameSaveError err = GameSaveError::kDamaged;
  auto result = [&](GameSaveError e) {
    if (where) *where = r.where;
    return e;
  };
  // A first word other than 1 means no marker; data too short to hold even one word counts as
  // damaged.
  if (r.Word() != 1) return result(r.ok ? GameSaveError::kNoMarker : GameSaveError::kDamaged);
  // The body is a lambda called on the spot, so that each early return passes through result,
  // which then records the section reached.
  return result([&]() -> GameSaveError {
    const ThumbnailClaim claim = ReadThumbnailClaim(data, size);
    s->thumbnailKnown = claim.known;
    s->thumbnailPrint = claim.print;
    // The claim was taken from the raw bytes, so the reader still has to step over these words.
    r.Word(), r.Word(), r.Word();  // the thumbnail's fingerprint, or zero
    s->memo = r.Fixed(64);
    s->comment = r.Fixed(32);
    s->voice = r.Fixed(32);
    s->scriptFile = r.Fixed(32);
    s->label = r.Fixed(32);
    s->subLabel = r.Fixed(32);
    s->line = r.I32();
    s->textOffset = r.I32();
    s->logLine = r.Padded();
    s->markText = r.Padded();
    s->bgm.mode = r.Word();
    s->bgm.hold = r.Word();
    s->bgm.name = r.Fixed(32);
    s->se.mode = r.Word();
    s->se.name = r.Fixed(32);
    s->env.mode = r.Word();
    s->env.name = r.Fixed(32);
    s->colorFilter = r.I32();
    s->curWindow = r.I32();
    s->scriptMode = r.I32();
    s->pendState = r.Word();
    s->sceneReady = r.I32();
    s->textContinues = r.I32();
    if (!r.ok) return err;
    if (s->logLine.size() > lim.logLine || s->markText.size() > lim.markText) return GameSaveError::kTooLarge;
    // The sign is tested before the cast, as a negative offset would turn into a huge size. With a
    // buffer of 1000 and 400 bytes of text, offset 599 passes and 600 is refused.
    if (s->textOffset < 0 || static_cast<size_t>(s->textOffset) + s->markText.size() >= lim.textBuffer)
      return err;

    r.where = "STK";
    if (!r.Expect(kStk)) return err;
    while (r.ok && !r.PeekIs(kVar)) {
      if (r.AtEnd()) return err;
      StagedFrame f;
      f.name = r.Padded();
      if (f.name == "wh") {
        f.n = r.I32();
      } else if (f.name == "jsb") {
        f.s1 = r.Padded();
        f.n = r.I32();
      } else if (f.name == "gsb") {
        f.s1 = r.Padded();
        f.s2 = r.Padded();
        f.n = r.I32();
        f.s3 = r.Padded();
      } else if (f.name != "top") {
        continue;  // a frame of no known kind holds nothing and makes no frame
      }
      if (r.ok) s->frames.push_back(std::move(f));
    }
    r.where = "VAR";
    if (!r.Expect(kVar) || !ReadVars(&r, kDef, &s->vars)) return err;
    r.where = "DEF";
    if (!r.Expect(kDef) || !ReadVars(&r, kSel, &s->constants)) return err;

    r.where = "SEL";
    if (!r.Expect(kSel)) return err;
    const uint32_t choices = r.Word();
    if (!r.ok) return err;
    // The count is checked before the loop, so a wild number is refused without reading or storing
    // anything for it.
    if (choices > lim.choices) return GameSaveError::kTooLarge;
    for (uint32_t i = 0; i < choices && r.ok; ++i) {
      StagedChoice c;
      c.x = r.I16();
      c.y = r.I16();
      c.w = r.I16();
      c.h = r.I16();
      c.text = r.Padded();
      s->choices.push_back(std::move(c));
    }

    r.where = "WND";
    if (!r.Expect(kWnd)) return err;
    while (r.ok && !r.PeekIs(kSpr)) {
      if (r.AtEnd()) return err;
      // Tested before the record is read: once the table is full, anything other than the next tag
      // means that the save has more windows than the game.
      if (s->windows.size() >= lim.windows) return GameSaveError::kTooLarge;
      StagedWindow w;
      const uint32_t counted = r.Word();  // the window's buttons; 0: not counted, or none
      w.x = r.I16();
      w.y = r.I16();
      w.w = r.I16();
      w.h = r.I16();
      w.state = r.U8();
      w.areaLeft = r.I16();
      w.areaTop = r.I16();
      w.areaW = r.I16();
      w.areaH = r.I16();
      const uint32_t tone = r.Word();
      w.toneR = static_cast<uint8_t>(tone >> 24);
      w.toneG = static_cast<uint8_t>(tone >> 16);
      w.toneB = static_cast<uint8_t>(tone >> 8);
      w.toneX = static_cast<uint8_t>(tone);
      w.opacity = r.U8();
      w.originX = r.I16();
      w.originY = r.I16();
      w.lineGap = r.U8();
      w.charGap = r.U8();
      w.lines = r.U8();
      w.columns = r.U8();
      // Each icon is optional and recognised by its tag, but only in the order the writer uses.
      // The first Word call drops the tag.
      if (r.PeekIs(kFrm)) r.Word(), ReadIcon(&r, &w.frame, false, false);
      if (r.PeekIs(kFp)) r.Word(), ReadIcon(&r, &w.pagePrompt, true, true);
      if (r.PeekIs(kPp)) r.Word(), ReadIcon(&r, &w.linePrompt, true, false);
      if (r.PeekIs(kBtn)) {
        r.Word();
        w.hasButtons = true;
        if (counted > kMostWindowButtons) return GameSaveError::kTooLarge;
        // Dividing what is left avoids multiplying a count from the file. Three buttons need 336
        // bytes; with 300 left, 300 / 112 is 2, and the file is refused before any button is read.
        if (counted > r.Left() / kWindowButtonBytes) return err;
        if (counted != 0) {
          for (uint32_t i = 0; i < counted; ++i) w.buttons.push_back(ReadWindowButton(&r));
        } else {
          // The tag was written, so one button is read before asking whether another follows.
          do {
            w.buttons.push_back(ReadWindowButton(&r));
            if (!r.ok) return err;
            if (w.buttons.size() > kMostWindowButtons) return GameSaveError::kTooLarge;
          } while (NextIsUncountedWindowButton(&r));
        }
      } else if (counted != 0) {
        return err;  // buttons counted but none stored
      }
      if (r.ok) s->windows.push_back(std::move(w));
    }

    r.where = "SPR";
    if (!r.Expect(kSpr)) return err;
    while (r.ok && !r.PeekIs(kBuf)) {
      if (r.AtEnd()) return err;
      if (s->sprites.size() >= lim.sprites) return GameSaveError::kTooLarge;
      StagedSprite p;
      p.name = r.Fixed(32);
      p.x = r.I16();
      p.y = r.I16();
      p.cellsM1 = r.I8();
      p.curCell = r.I8();
      p.cls = r.I8();
      p.blend = r.I8();
      p.align = r.I8();
      p.curSeq = r.U16();
      if (r.ok) s->sprites.push_back(std::move(p));
    }

    r.where = "BUF";
    if (!r.Expect(kBuf)) return err;
    StagedBuf& b = s->buf;
    b.rasterState = r.I32();
    b.rasterKind = r.I32();
    b.fillColor = r.Word();
    b.readAlreadyMark = r.I32();
    b.buttonCancel = r.I32();
    b.weatherState = r.I32();
    b.weatherKind = r.I32();
    b.overlayState = r.I32();
    b.overlayName = r.Fixed(32);
    b.overlayA = r.I32();
    b.overlayB = r.I32();

    r.where = "BTN";
    if (!r.Expect(kBtn)) return err;
    while (r.ok && !r.PeekIs(kAnm)) {
      if (r.AtEnd()) return err;
      if (s->buttons.size() >= lim.buttons) return GameSaveError::kTooLarge;
      StagedButton t;
      t.name = r.Fixed(32);
      t.x = r.I16();
      t.y = r.I16();
      t.caption = r.Padded();
      t.captionX = r.I16();
      t.captionY = r.I16();
      if (r.ok) s->buttons.push_back(std::move(t));
    }
    r.where = "ANM";
    if (!r.Expect(kAnm)) return err;
    r.where = "GG";
    if (!r.Expect(kGg)) return err;
    // Nothing follows the gauges, so they run to the end of the data. Stray bytes at the end are
    // read as a further gauge and lead to an error, unless they happen to form whole records that
    // fit the table.
    while (r.ok && !r.AtEnd()) {
      if (s->gauges.size() >= lim.gauges) return GameSaveError::kTooLarge;
      StagedGauge g;
      const uint32_t colour = r.Word();
      g.r = static_cast<uint8_t>(colour >> 24);
      g.g = static_cast<uint8_t>(colour >> 16);
      g.b = static_cast<uint8_t>(colour >> 8);
      g.x4 = static_cast<uint8_t>(colour);
      g.x = r.I16();
      g.y = r.I16();
      g.w = r.I16();
      g.h = r.I16();
      g.tint = r.I8();
      g.shown = r.I8();
      g.dir = r.I16();
      g.max = r.I16();
      g.value = r.I16();
      if (r.ok) s->gauges.push_back(g);
    }
    return r.ok ? GameSaveError::kNone : err;
  }());
}
