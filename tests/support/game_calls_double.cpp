/*
 * Supplies one shared set of doubles whose calls do nothing, apart from the speaker table, which
 * is really allocated and deleted.
 */
#include "tests/support/game_calls_double.h"

#include <new>

#include "sound/VoiceSpeakers.h"

namespace {

class SilentSound final : public GameSound {
 public:
  // Yields null when memory runs out; the table belongs to the caller until it is passed to
  // DeleteVoiceSpeakers.
  VoiceSpeakers* NewVoiceSpeakers() override { return new (std::nothrow) VoiceSpeakers; }
  void DeleteVoiceSpeakers(VoiceSpeakers* table) override { delete table; }
  void InitChannelLocks() override {}
  void DeleteChannelLocks() override {}
  int InitSound(plat::HWND) override { return 0; }  // as on a machine without a sound device
  void ShutdownSound() override {}
  void StopAvi() override {}
  void OnSoundEnd(plat::WPARAM) override {}
};

class SilentScene final : public GameScene {
 public:
  void MoveCursorToChoice() override {}
};

SilentSavedData s_save;
SilentSound s_sound;
SilentScene s_scene;

}  // namespace

// The pointers lead to statics, so the caller frees nothing.
GameCalls SilentGameCalls() { return {&s_save, &s_sound, &s_scene, nullptr}; }
