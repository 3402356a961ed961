// The frame tick over random effect commands and input: a fixed scene (four sprites, two
// windows), each input a list of operations (tests/support/frame_ops.h). Whatever the scene
// waits for after an operation, Ctrl is held and the passes run on the clock: every wait ends
// within its duration plus 100 ms, and no effect leaves the script waiting for good.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "app/CZorBase.h"
#include "app/app_base.h"
#include "app/key_masks.h"
#include "app/system_init.h"
#include "base/globals.h"
#include "gfx/VirtualScreen.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/gdi.h"
#include "platform/headless/driver.h"
#include "platform/window.h"
#include "scene/effect_queue.h"
#include "scene/frame_state.h"
#include "scene/message_input.h"
#include "scene/scene_frame.h"
#include "scene/scene_install.h"
#include "scene/scene_tables.h"
#include "script/builtin_vars.h"
#include "script/command_table.h"
#include "script/named_node.h"
#include "script/scr_args.h"
#include "script/script_context.h"
#include "script/script_lists.h"
#include "tests/support/frame_ops.h"

namespace {

// Decodes bytes into script commands, input events and pending states, and runs them against scene
// tables rebuilt for each input. Reader hands out the bytes, and the SetArg helpers fill the
// global argument buffers before Run calls a command's handler. The loop works out beforehand how
// long a command may wait, then ticks the frame on a clock moved by hand and aborts past that
// limit. Setup runs once, so later inputs share its window and CZorBase.
struct Reader {
  const uint8_t* p;
  size_t n;
  bool More() const { return n > 0; }
  // Past the end this gives 0, so an operation cut short still gets a full set of arguments.
  uint8_t Byte() {
    if (n == 0) return 0;
    --n;
    return *p++;
  }
  int16_t Int() {
    // The two declarations read in order, low byte first: FE FF becomes -2.
    const uint8_t lo = Byte(), hi = Byte();
    return static_cast<int16_t>(lo | (hi << 8));
  }
};

// The integer is stored as its raw four bytes with '%' as its type mark; zeroing first removes
// what a longer value left in the buffer.
void SetArg(int i, int32_t v) {
  std::memset(g_apArgs[i], 0, kArgBufSize);
  std::memcpy(g_apArgs[i], &v, sizeof v);
  g_anArgType[i] = '%';
}
void SetArgName(int i, int16_t v) {
  static const char* const kNames[] = {"pic", "..\\up", "a/b", "c:x", "", "long_picture_name_that_is_cut_0123456789"};
  std::memset(g_apArgs[i], 0, kArgBufSize);
  // The cast keeps the index from going negative: -1 becomes 65535, and 65535 % 6 picks entry 3,
  // "c:x".
  std::snprintf(g_apArgs[i], kArgBufSize, "%s", kNames[static_cast<uint16_t>(v) % 6]);
  g_anArgType[i] = '$';
}
// The arguments are global, so without this the last operation's values would still be there for a
// command that sets fewer.
void ClearArgs() {
  for (int i = 0; i < kArgCount; ++i) {
    std::memset(g_apArgs[i], 0, kArgBufSize);
    g_anArgType[i] = 0;
  }
}
void Run(const char* word) {
  if (ScrCommandHandler h = g_apfnCommandHandlers[FindStringInTable(g_apszCommandNames, word)]) h();
}
// For the limit, a time of zero or less counts as 1000 ms.
int32_t Ms(int32_t v) { return v <= 0 ? 1000 : v; }

CZorBase* Setup() {
  plat::SelectBackend(plat::BackendKind::kHeadless);
  static std::string dir = (std::filesystem::temp_directory_path() / "zor_fuzz_frame").string();
  std::filesystem::create_directories(std::filesystem::path(dir) / "save");
  std::snprintf(g_szBaseDir, sizeof g_szBaseDir, "%s", dir.c_str());
  plat::WNDCLASSEX wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = plat::DefWindowProc;
  wc.lpszClassName = "ZORFUZZ";
  plat::RegisterClassEx(&wc);
  static int instance;
  plat::HWND h = plat::CreateWindowEx(0, "ZORFUZZ", "f", plat::WS_POPUP, 0, 0, 1280, 720, nullptr, nullptr, &instance,
                                      nullptr);
  vsInitScreens(plat::GetDC(h), h);
  ScrFreeLists();
  ScrCreateBuiltins();
  InstallSceneCalls();
  auto* zor = new CZorBase;  // lives for the run: the fuzzer never returns from the process
  g_cApp.m_pZor = zor;
  return zor;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static CZorBase* zor = Setup();
  MakeSceneTables();
  MakeSpriteTable(4);
  MakeWindowTable(2);
  WindowAt(0)->m_nState = kWndShown;
  g_nCurWindow = 0;
  ClearEffectQueue();
  g_nPendState = PND_NONE;
  g_nSkipState = SKIP_NORMAL;
  g_pfnFrameRoutine = RunSceneFrame;
  g_nScriptMode = 1;
  plat::headless::SetClock(0xFFFFF000u);  // near the wrap: the unsigned differences must hold
  Reader in{data, size};
  for (int ops = 0; in.More() && ops < 64; ++ops) {
    ClearArgs();
    int32_t bound = 0;  // the longest time the operation may make the scene wait
    const uint8_t op = in.Byte() % zor_test::kOpCount;
    switch (op) {
      case zor_test::kOpEf:
        for (int i = 0; i < 8; ++i) {
          const int16_t v = in.Int();
          // A negative fifth value is turned into a name, so the command meets both argument types
          // in this place.
          if (i == 4 && v < 0) SetArgName(4, v); else SetArg(i, v);
        }
        // With argument 5 at 0 and argument 4 at 200, the limit is 1000 + 200 = 1200 ms.
        bound = Ms(ScrArgInt(5)) + (ScrArgInt(4) > 0 ? ScrArgInt(4) : 0);
        Run("ef");
        break;
      case zor_test::kOpEfex:
        for (int i = 0; i < 7; ++i) {
          const int16_t v = in.Int();
          if (i == 4 && v < 0) SetArgName(4, v); else SetArg(i, v);
        }
        bound = Ms(ScrArgInt(2));
        Run("efex");
        break;
      case zor_test::kOpUd: {
        const int16_t type = in.Int();
        SetArg(0, type);
        const int16_t a1 = in.Int();
        if (type == 2) SetArgName(1, a1); else SetArg(1, a1);
        SetArg(2, in.Int());
        // With arguments 1 and 2 at 0 and 500, the limit is 1280 + 1000 + 500 = 2780 ms.
        bound = 1280 + Ms(ScrArgInt(1)) + Ms(ScrArgInt(2));  // a wipe steps by pixels, a fade by ms
        Run("ud");
        break;
      }
      case zor_test::kOpFade: {
        static const char* const kFades[] = {"bout", "bin", "wout", "win"};
        const char* word = kFades[in.Byte() % 4];
        SetArg(0, in.Int());
        bound = Ms(ScrArgInt(0));
        Run(word);
        break;
      }
      case zor_test::kOpWait:
        SetArg(0, in.Int());
        bound = ScrArgInt(0) < 0 ? 0 : ScrArgInt(0);
        Run("wait");
        break;
      case zor_test::kOpClick:
        OnMessageAdvance(kAdvanceClick);
        break;
      case zor_test::kOpCancel:
        ToggleMessageWindows();
        break;
      case zor_test::kOpKey: {
        static const int kKeys[] = {KM_UP, KM_DOWN, KM_CTRL, KM_PAGEUP, KM_PAGEDOWN, KM_HOME, KM_END, KM_CANCEL};
        OnKeyCommand(kKeys[in.Byte() % 8]);
        break;
      }
      default: {
        static const uint32_t kWaits[] = {PND_PPROMPT, PND_FPROMPT, PND_SLCT, PND_CLICK, PND_TEXT};
        g_nPendState = kWaits[in.Byte() % 5];
        break;
      }
    }
    // The time limit covers just these two states; any other is cleared so that the next operation
    // starts with nothing pending.
    if (g_nPendState != PND_EFFECT && g_nPendState != PND_WAIT) {
      g_nPendState = PND_NONE;
      continue;
    }
    // Ctrl held: the wait ends within its time and 100 ms more.
    OnKeyCommand(KM_CTRL);
    // Unsigned subtraction carries the elapsed time across the wrap: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    const uint32_t start = plat::timeGetTime();
    while (g_nPendState == PND_EFFECT || g_nPendState == PND_WAIT) {
      // Tested before the clock moves on: with a bound of 0, a wait still pending at 101 ms
      // aborts.
      if (plat::timeGetTime() - start > static_cast<uint32_t>(bound) + 100u) std::abort();
      plat::headless::SetClock(plat::timeGetTime() + 1);
      zor->Tick();
      // Set again after the tick, so the next pass starts in the Ctrl state whatever the tick left
      // there.
      g_nSkipState = SKIP_CTRL;
    }
    g_nSkipState = SKIP_NORMAL;
    g_nPendState = PND_NONE;
  }
  // The next input makes its own tables, so these are released and the queued effects dropped with
  // them.
  FreeSceneTables();
  ClearEffectQueue();
  plat::headless::ClearBoxes();
  return 0;
}
