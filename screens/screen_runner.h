#pragma once
// What every runner of the game object does around a screen: menu item 112 ("タイトルに戻る")
// greyed while it runs, the screen's fade table, the transcript lines "screen <class> open" and
// "screen <class> <result>", then the screen unhooked and a close request that ended it posted
// again, so that the game object asks its question once more.
#include <functional>
#include <string>

#include "screens/IProgMode.h"

class CZorBase;

// Boxes and dialogs of the screens that are open now (every yes/no box, the save screen's dialog).
// No yes/no box of the game object opens over one of them.
extern int g_nScreenBoxesOpen;
class ScreenBoxScope {
 public:
  ScreenBoxScope() { ++g_nScreenBoxesOpen; }
  ~ScreenBoxScope() { --g_nScreenBoxesOpen; }
  ScreenBoxScope(const ScreenBoxScope&) = delete;
  ScreenBoxScope& operator=(const ScreenBoxScope&) = delete;
};

// The descriptions a runner hands out: the final virtual screen, the secondary surface, vs3, vs1.
ScreenDesc Vs4Desc();
ScreenDesc SecondaryDesc(CZorBase* zor);
ScreenDesc Vs3Desc();
ScreenDesc Vs1Desc();

// The common runner; run calls the screen's Run with what it takes. Returns the screen's result.
// greyQuit: item 113 ("ゲームの終了") greyed as well (the movie screen).
int RunScreen(CZorBase* zor, IProgMode* screen, const std::function<int()>& run, bool greyQuit = false);

// The transcript's line for a screen: "screen <class> <what>".
void TranscriptScreen(const IProgMode* screen, const std::string& what);
// Removes the screen from the hook list and posts the close request again when one ended it.
void UnhookScreen(IProgMode* screen);
