// The scene tables: making, replacing, indexing and freeing them with their pictures.
#include "scene/scene_tables.h"

#include <new>

#include "base/heap.h"

GrpImage** g_ppSprites = nullptr;
MessageWindow** g_ppWindows = nullptr;
ButtonSlot** g_ppButtons = nullptr;
Gauge** g_ppGauges = nullptr;
MessageWindow** g_ppBacklogWindow = nullptr;
ButtonSlot** g_ppBacklogButtons = nullptr;
GrpImage** g_pMaskPicture = nullptr;
uint32_t g_nFillColor = 0;
int32_t g_nCurWindow = -1;
COverlay g_cOverlay;

namespace {

template <typename T>
int CountOf(T** table) {
  if (!table) return 0;
  int n = 0;
  while (table[n] != SceneTableEnd<T>()) ++n;
  return n;
}

// The walk from the start keeps an index beyond the end mark from being read. With three entries
// and i = 5, the mark is met at k = 3 and the answer is null.
template <typename T>
T* EntryOf(T** table, int i) {
  if (!table || i < 0) return nullptr;
  for (int k = 0; k <= i; ++k) {
    if (table[k] == SceneTableEnd<T>()) return nullptr;
  }
  return table[i];
}

// n zeroed records constructed in place, then the end mark.
template <typename T>
T** NewTable(int n) {
  // The extra slot holds the end mark, so n = 0 still gives a table that exists and is empty.
  auto** table = static_cast<T**>(ZorAlloc(sizeof(T*) * (static_cast<size_t>(n) + 1)));
  for (int i = 0; i < n; ++i) table[i] = new (ZorAlloc(sizeof(T))) T{};
  table[n] = SceneTableEnd<T>();
  return table;
}

// The release step runs first because it needs a live record; the destructor and the heap follow.
// The pointer is taken by reference and ends null, so a second call does nothing.
template <typename T, typename F>
void FreeTable(T**& table, F release) {
  if (!table) return;
  for (int i = 0; table[i] != SceneTableEnd<T>(); ++i) {
    release(table[i]);
    table[i]->~T();
    ZorFree(table[i]);
  }
  ZorFree(table);
  table = nullptr;
}

// Caps the upper end only; each maker handles counts below its own minimum.
int Bounded(int n) { return n > kMaxTableEntries ? kMaxTableEntries : n; }

}  // namespace

// The end mark is the same address value for every record type, so one untyped walk serves all
// tables.
int SceneTableCount(const void* const* table) {
  if (!table) return 0;
  int n = 0;
  while (table[n] != SceneTableEnd<const void>()) ++n;
  return n;
}

GrpImage* SpriteAt(int s) { return EntryOf(g_ppSprites, s); }
MessageWindow* WindowAt(int w) { return EntryOf(g_ppWindows, w); }
ButtonSlot* ButtonAt(int b) { return EntryOf(g_ppButtons, b); }
Gauge* GaugeAt(int g) { return EntryOf(g_ppGauges, g); }
MessageWindow* CurrentWindow() { return WindowAt(g_nCurWindow); }
ButtonSlot* BacklogButton(int k) {
  return k >= BL_BCK && k <= BL_EXT ? EntryOf(g_ppBacklogButtons, k) : nullptr;
}

void ReleaseSpriteRecord(GrpImage* image) { GrpImageRelease(image); }

// The slot owns its second picture as a separate heap record, so that one is destroyed and freed
// as well. Clearing the pointer lets the slot be released again or reused.
void ReleaseButtonSlot(ButtonSlot* slot) {
  GrpImageRelease(&slot->m_Image);
  if (slot->m_pImage2) {
    GrpImageRelease(slot->m_pImage2);
    slot->m_pImage2->~GrpImage();
    ZorFree(slot->m_pImage2);
    slot->m_pImage2 = nullptr;
  }
}

void ReleaseWindowButtons(MessageWindow* window) {
  ButtonSlot* b = window->m_pButtons;
  while (b) {
    // The link is read before the button is freed, since it lies inside that record.
    ButtonSlot* next = b->m_pNext;
    ReleaseButtonSlot(b);
    b->~ButtonSlot();
    ZorFree(b);
    b = next;
  }
  window->m_pButtons = nullptr;
}

// The frame and the two prompt pictures are part of the window record, so only their buffers go
// here; the chained buttons are heap records and go entirely.
void ReleaseWindowRecord(MessageWindow* window) {
  GrpImageRelease(&window->m_Frame);
  GrpImageRelease(&window->m_PagePrompt.m_Image);
  GrpImageRelease(&window->m_LinePrompt.m_Image);
  ReleaseWindowButtons(window);
}

namespace {
// A sprite or table button starts with a 1024-byte palette and one-byte pixel (and, for sprites,
// alpha) placeholders, so that a record drawn before any load reads owned memory.
void GiveSpritePlaceholders(GrpImage* image, bool alpha) {
  image->m_pPalette = static_cast<uint8_t*>(ZorAlloc(1024));
  image->m_pPixels = static_cast<uint8_t*>(ZorAlloc(1));
  if (alpha) image->m_pAlpha = static_cast<uint8_t*>(ZorAlloc(1));
}
}  // namespace

// A count below 1 leaves the present table and its pictures in place, whereas the other makers
// always replace theirs.
void MakeSpriteTable(int n) {
  if (n < 1) return;
  FreeTable(g_ppSprites, ReleaseSpriteRecord);
  g_ppSprites = NewTable<GrpImage>(Bounded(n));
  for (int i = 0; g_ppSprites[i] != SceneTableEnd<GrpImage>(); ++i) GiveSpritePlaceholders(g_ppSprites[i], true);
}

// A count below 1 still makes one window, so the index 0 set at the end is valid.
void MakeWindowTable(int n) {
  FreeTable(g_ppWindows, ReleaseWindowRecord);
  g_ppWindows = NewTable<MessageWindow>(Bounded(n < 1 ? 1 : n));
  for (int i = 0; g_ppWindows[i] != SceneTableEnd<MessageWindow>(); ++i) g_ppWindows[i]->m_nState = kWndErased;
  g_nCurWindow = 0;
}

// Zero or a negative count leaves a table with only the end mark, where ButtonAt finds nothing.
void MakeButtonTable(int n) {
  FreeTable(g_ppButtons, ReleaseButtonSlot);
  g_ppButtons = NewTable<ButtonSlot>(Bounded(n < 0 ? 0 : n));
  for (int i = 0; g_ppButtons[i] != SceneTableEnd<ButtonSlot>(); ++i) {
    GiveSpritePlaceholders(&g_ppButtons[i]->m_Image, false);
  }
}

void MakeGaugeTable(int n) {
  // The release step is empty because only the gauge records themselves are freed.
  FreeTable(g_ppGauges, [](Gauge*) {});
  g_ppGauges = NewTable<Gauge>(Bounded(n < 0 ? 0 : n));
}

void MakeSceneTables() {
  // Freeing first lets this run again without leaking. The sprite, window, button and gauge tables
  // then stay null until their makers run.
  FreeSceneTables();
  g_pMaskPicture = NewTable<GrpImage>(1);
  // One byte per pixel of a full screen, 921600 bytes, with a 1024-byte palette beside it.
  g_pMaskPicture[0]->m_pPixels = static_cast<uint8_t*>(ZorAlloc(1280 * 720));
  g_pMaskPicture[0]->m_pPalette = static_cast<uint8_t*>(ZorAlloc(1024));
  g_ppBacklogWindow = NewTable<MessageWindow>(1);
  MessageWindow* w = g_ppBacklogWindow[0];
  w->m_nX = 0;
  w->m_nY = 0;
  w->m_nW = 1280;
  w->m_nH = 720;
  w->m_nOriginX = w->m_nCurX = 30;
  w->m_nOriginY = w->m_nCurY = 24;
  w->m_nCharGap = 0;
  w->m_nLineGap = 3;
  w->m_nColumns = 24;
  w->m_nLines = 20;
  w->m_nDim = 32;
  w->m_nState = kWndErased;
  g_ppBacklogButtons = NewTable<ButtonSlot>(kBacklogButtonCount);
  g_nFillColor = 0;
  // The window table was just freed, so no index can be current.
  g_nCurWindow = -1;
}

// g_nCurWindow is not reset here, but lookups in a null table return null, so CurrentWindow finds
// nothing with the old index.
void FreeSceneTables() {
  FreeTable(g_ppButtons, ReleaseButtonSlot);
  FreeTable(g_ppSprites, ReleaseSpriteRecord);
  FreeTable(g_ppWindows, ReleaseWindowRecord);
  FreeTable(g_ppBacklogWindow, ReleaseWindowRecord);
  FreeTable(g_ppBacklogButtons, ReleaseButtonSlot);
  FreeTable(g_pMaskPicture, ReleaseSpriteRecord);
  FreeTable(g_ppGauges, [](Gauge*) {});
}
