/*
 * Reads, moves and glides the cursor in game coordinates, while the key manager's stored point
 * stays in client coordinates.
 */
#include "app/cursor_game_pos.h"

#include "app/CKeyManager.h"
#include "app/display_mode.h"
#include "platform/window.h"

void GetCursorGamePos(CAppBase* app, plat::POINT* out) {
  *out = app->m_pKeyManager ? app->m_pKeyManager->m_ptCursor : plat::POINT{0, 0};
  // Without a key manager (0, 0) is converted too, so a centring offset of 320 gives x = -320.
  ClientToGamePoint(out);
}

void GetCursorGamePosXY(CAppBase* app, int* x, int* y) {
  plat::POINT p;
  GetCursorGamePos(app, &p);
  *x = p.x;
  *y = p.y;
}

void SetCursorGamePos(CAppBase* app, const plat::POINT* in) {
  CKeyManager* km = app->m_pKeyManager;
  if (!km) return;
  plat::POINT p = *in;
  GameToClientPoint(&p);
  // Stored before ClientToScreen turns p into screen coordinates.
  km->m_ptCursor = p;
  plat::ClientToScreen(km->m_hWnd, &p);
  plat::SetCursorPos(p.x, p.y);
}

void SetCursorGamePosXY(CAppBase* app, int x, int y) {
  plat::POINT p{x, y};
  SetCursorGamePos(app, &p);
}

void GlideCursorToGamePos(CAppBase* app, const plat::POINT* in) {
  if (!app->m_pKeyManager) return;
  plat::POINT p = *in;
  GameToClientPoint(&p);
  app->m_pKeyManager->m_cMouse.BeginGlide(p);
}
