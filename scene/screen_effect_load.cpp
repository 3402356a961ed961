// The end of the cross-fade after a game load: the loader saved the pending state and the
// text-continues flag in the record; they come back only once the restored picture is in, and with
// them the page of text or the choice list the player left.
#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/system_init.h"
#include "gfx/VirtualScreen.h"
#include "gfx/pix_copy.h"
#include "gfx/present_hooks.h"
#include "scene/effect_links.h"
#include "scene/frame_state.h"
#include "scene/scene_frame.h"
#include "scene/scene_links.h"
#include "scene/scene_seams.h"
#include "scene/scene_tables.h"
#include "scene/scene_state.h"
#include "scene/screen_effect.h"

namespace {

void CopyWhole(VirtualScreen* src, VirtualScreen* dst) {
  if (src && dst) vsCopyRect(0, 0, kVsWidth - 1, kVsHeight - 1, 0, 0, src, dst);
}

// The current window shown, drawn and presented; windows the player had hidden come back first.
void ShowRestoredWindow(MessageWindow* w) {
  w->m_nState = kWndShown;
  CZorBase* zor = SceneZor();
  if (zor && zor->m_bWindowsHidden) {
    RedrawLayers(0);
    zor->m_bWindowsHidden = 0;
  }
  g_SceneLinks.DrawMessageWindow(1, w, 3);
  UpdateScreenRect(w->m_nX, w->m_nY, w->m_nW, nullptr, w->m_nX, w->m_nY, w->m_nH);
}

void RedrawChoices(MessageWindow* w) {
  g_nChoiceCur = -1;
  const int byMouse = g_EffectLinks.ChoiceByMouse();
  SceneRect r{};
  if (!byMouse && w && ChoiceItemRect(0, &r) && g_pVs3Bits && g_pVs4Bits) {
    // The first item's rectangle loses the highlight it had when the game was saved.
    CBuffer vs4 = EffectScreenView(g_pVs4Bits), vs3 = EffectScreenView(g_pVs3Bits);
    const int x = w->m_nX + r.left, y = w->m_nY + r.top;
    PixBltCopy(&vs4, &vs3, x, y, r.right - r.left + 1, r.bottom - r.top + 1, x, y);
  }
  const uint32_t colour = byMouse ? 0xC0C0C0 : g_EffectLinks.TextColor();
  for (int i = 0; i < g_nChoiceCount; ++i) g_EffectLinks.DrawChoiceItem(i, colour);
}

}  // namespace

int EndAfterLoad(const EffectRecord& rec) {
  if (IsWeatherOrOverlayOn() == 0) CopyWhole(g_pVs1, g_pVs2);
  CopyWhole(g_pVs1, g_pVs3);
  CopyWhole(g_pVs1, g_pVs4);
  DrawWeatherAndOverlay(g_pVs4, 1);
  g_nTransProgress = 256;
  // A save from another build or a damaged one could hold a state the scene never waits in.
  g_nPendState = KnownPendState(static_cast<uint32_t>(rec.p[6]));
  if (g_nPendState == PND_SLCT) MoveCursorToChoice();
  g_EffectLinks.SetTextContinues(rec.p[7]);
  MessageWindow* w = CurrentWindow();
  if (w && !g_EffectLinks.LogLineEmpty()) {
    ShowRestoredWindow(w);
    g_SceneLinks.RedrawMessageText(w);
  }
  PopEffect();
  if (g_nPendState == PND_SLCT) {
    // The list comes back as it was; nothing of the page is typed again.
    if (w && w->m_nState != kWndShown) ShowRestoredWindow(w);
    RedrawChoices(w);
  } else {
    SetEffect(EFC_TEXT, g_nCurWindow);
  }
  g_bFrameStepReady = 0;
  return 1;
}
