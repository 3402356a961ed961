#pragma once
// Game saves: slots 0 to 98 in save\file01.dat to file99.dat, slot 99 in file00.dat and the
// quick-save slot 100 in file101.dat, each with its thumbnail "file%02dc.dat" (the caller's
// 32-bit pixels, no header), whose fingerprint the slot file holds.
#include <cstdint>
#include <string>

#include "save/game_save_stage.h"

constexpr int kSaveSlots = 100;
constexpr int kQuickSaveSlot = 100;

// The comment field of the save screen, stored with the save.
extern char g_szSaveComment[32];

// "file%02d.dat" or "file%02dc.dat" of a slot; empty for a slot outside 0 to 100.
std::string GameSaveFileName(int slot, bool thumbnail);

// Writes the slot (and its thumbnail when pixels are given), then the global variables and the
// read-already marks. 1 saved; 0 after "セーブに失敗しました。", the old slot left whole.
int SaveGame(int slot, const uint8_t* pixels, int width, int height);
// 1 when the slot was loaded. A damaged file, or one whose script or statement is gone, is
// reported and leaves the running game as it was.
int LoadGame(int slot, int confirm);
// Whether a slot's file is a save: one that does not parse as a slot file is moved aside as
// "<name>.bad", its thumbnail with it, so that the slot shows empty and nothing of it is lost.
// kUnread: it could not be read (or moved aside) and stays as it is.
enum class SlotFileCheck { kMissing, kSound, kUnread, kSetAside };
SlotFileCheck CheckSlotFile(int slot);
// At start-up, after the other loads.
void ScanSaveSlots();

// The running game as a save, and what its tables can take back.
GameSaveStage CaptureGameSave();
GameSaveLimits CurrentGameSaveLimits();

// Whether the saved script exists with the label and a statement of that number. The text
// after the ":" of a message is for the load's caller.
enum class SavedScriptCheck { kOk, kNoScript, kNoLabel, kNoStatement };
SavedScriptCheck CheckSavedScript(const GameSaveStage& stage);

// Replaces the running story with the staged one and starts the 500 ms cross-fade.
void ApplyGameSave(const GameSaveStage& stage, int slot);
