#pragma once
// What the scene runtime asks of the sound subsystem, which sits above it and installs its
// implementation with SetSceneSound at start. Until it does (and in tests) a silent one answers:
// no voice is loaded, nothing fades.
class SceneSound {
 public:
  virtual ~SceneSound() = default;
  // A voice is loaded on the voice channel (auto mode waits for it to end).
  virtual bool VoiceLoaded() { return false; }
  // Skipping starts: the voice is marked finished and its channel stopped; the first effect slot
  // is stopped. Returns true when a sound effect that a script waited for was playing there.
  virtual void StopVoiceForSkip() {}
  virtual bool StopSe0ForSkip() { return false; }
  // A page or line advance: the voice stops when the settings ask for it.
  virtual void StopVoiceOnAdvance() {}
  // One step of the music and ambient fades and of the voice ducking. Returns the number of
  // fades that ended in this step (their channels stopped, their play records cleared).
  virtual int StepFades() { return 0; }
  // The return to the title: the music unless it is held (then forgotten), the ambient sound,
  // the voice (mouths to rest), the ambient record emptied, effect slot 0 (a script waiting on it
  // released).
  virtual void StopForReturnToTitle() {}
};

SceneSound* GetSceneSound();
void SetSceneSound(SceneSound* sound);  // null puts the silent one back
