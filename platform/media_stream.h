#pragma once
// A movie file as a media stream: its video decoded frame by frame into 32-bit B, G, R, X pixels
// on the stream's own clock, its audio decoded to 44,100 Hz 16-bit stereo for the sound output.
// The stream clock runs from Run to Stop: it follows the audio output while an audio sink
// consumes the sound, else the program clock (so the headless back end plays on virtual time).
// Frames whose time has passed are dropped, so a slow reader never falls behind.
// Not thread-safe: one thread at a time (the player's worker, or the main thread while the
// worker is parked).
#include <cstdint>
#include <memory>

namespace plat {

// Where a stream's sound goes. The sound output installs one; without it the sound is dropped.
class MediaAudioSink {
 public:
  virtual ~MediaAudioSink() = default;
  // Interleaved stereo 16-bit frames at 44,100 Hz; the sink keeps what it takes.
  virtual void Write(const int16_t* frames, int count) = 0;
  // The stream's volume in hundredths of a decibel (-10000 silent).
  virtual void SetVolume(int32_t hundredthsDb) = 0;
  // Frames played so far since the last Reset; the stream's clock while there is audio.
  virtual int64_t FramesPlayed() = 0;
  // Drops what is queued and restarts the played count (run, stop, seek).
  virtual void Reset() = 0;
};
// The sink new streams use (null: none). The sound output sets it when it opens.
using MediaAudioSinkFactory = std::unique_ptr<MediaAudioSink> (*)();
void SetMediaAudioSinkFactory(MediaAudioSinkFactory factory);

class MediaStream {
 public:
  enum OpenResult { kOpened = 0, kFailed = -1, kNoVideo = -2 };
  enum SampleResult { kFrame = 0, kPending = 1, kEndOfStream = 2 };

  MediaStream();
  ~MediaStream();
  MediaStream(const MediaStream&) = delete;
  MediaStream& operator=(const MediaStream&) = delete;

  // The game's path of the file (CP932, '\' separators, resolved as every game path is).
  // kNoVideo: the file opened but has no video stream (nothing is shown for it).
  OpenResult Open(const char* path);
  void Close();
  bool IsOpen() const;

  int Width() const;
  int Height() const;
  bool HasAudio() const;
  // 100-ns units; never 0 for an open stream (a stream that names no rate counts 30 frames a second).
  int64_t TimePerFrame() const;
  int64_t Duration() const;  // 100-ns units
  int64_t CurrentTime();     // 100-ns units, from the stream clock

  void Run();
  void Stop();
  bool IsRunning() const;
  // Moves the clock to t (100-ns units); the next sample is the frame shown at t.
  void Seek(int64_t t);
  void SetVolume(int32_t hundredthsDb);

  // Brings the picture up to the clock: kFrame with a new frame in pixels (width x height,
  // `pitch` bytes a row), kPending when no new frame is due yet, kEndOfStream when every frame
  // has been shown.
  SampleResult Update(uint8_t* pixels, int pitch);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace plat
