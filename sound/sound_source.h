#pragma once
// The two readers a channel streams from: Ogg Vorbis (decoded by the layer's vorbisfile, read from
// a loose file or in place from an archive member) and RIFF/WAVE (parsed here). Each reader keeps
// its state inside its channel and allocates nothing per read. Both deliver the channel's own
// format: a file of another rate or channel count is converted as it is read.
#include <cstdint>
#include <cstdio>
#include <vector>

#include "base/CCriticalSection.h"
#include "gfx/CArc.h"
#include "platform/dsound.h"
#include "platform/file.h"
#include "platform/pcm_convert.h"
#include "platform/vorbis.h"

struct SoundChannel;

// The rates a sound file may have (a converter for a rate outside them would be absurdly large).
constexpr uint32_t kMinFileRate = 1000;
constexpr uint32_t kMaxFileRate = 192000;

// An archive member handed to vorbisfile: the archive's file with a read position of its own.
struct ArcSource {
  ArcMemberReader reader;
};

// The Ogg side of a channel.
struct OggFile {
  FILE* m_pFile = nullptr;  // a loose file, else null
  ArcSource m_Arc;
  CCriticalSection m_Lock;  // every operation on the stream holds it: the main thread opens and
                            // closes, the channel's thread decodes and seeks
  plat::OggVorbisFile m_Stream;
  int m_nRate = 0;          // the stream's own format
  int m_nChannels = 0;
};

// 0 opened, -1 failed (a missing file or member is no error and shows nothing). name is a path
// when the channel's m_pArc is null, else a member name of m_pArc.
int OpenOggStream(const char* name, SoundChannel* ch, OggFile* ogg);
// 1, or 0 when the stream refuses to close. The channel's m_pArc is forgotten.
int CloseOggStream(SoundChannel* ch, OggFile* ogg);
// Decodes at most one second of the channel's format into the channel's PCM buffer behind
// `start` bytes already there; returns the bytes now in the buffer from its beginning (less than
// a second at the end of the stream or at a damaged page, and never past the music loop end when
// `loop` is set). What a conversion gives beyond the second is kept for the next call; what it
// holds at the end of the stream stays in it: it runs on into the loop start after a seek, and
// the channel drains it when the sound ends.
int ReadOggPcm(OggFile* ogg, SoundChannel* ch, int start, int loop);
// 1, or 0 after its message when the stream cannot seek to the frame (frames of the file). A
// conversion carries on through the seek: the frames it holds from before it come out first, so
// that a loop's end runs into its start as one stream.
int SeekOggPcm(OggFile* ogg, SoundChannel* ch, uint32_t frame);
int OpenArcSource(SoundChannel* ch, const char* name, ArcSource* src);
extern const plat::OggCallbacks g_SoundCallbacks;

// The WAV side of a channel. A RIFF chunk is word-aligned and is cut to its parent; the data
// chunk is cut to the end of the file.
struct WavFile {
  plat::File m_File;          // a loose file
  ArcMemberReader m_Member;   // or an archive member
  bool m_bMember = false;
  int64_t m_nSize = 0;        // bytes of the file or member
  int64_t m_nRiffStart = 0;   // behind the form type
  int64_t m_nRiffEnd = 0;
  int64_t m_nDataStart = 0;
  int64_t m_nDataPos = 0;
  int64_t m_nDataLeft = 0;    // bytes still to read
  std::vector<uint8_t> m_Format;  // the file's WAVEFORMATEX with its extra bytes
  bool IsOpen() const { return m_File.IsOpen() || m_Member.IsOpen(); }
  const plat::WAVEFORMATEX* Format() const {
    return m_Format.size() >= 18 ? reinterpret_cast<const plat::WAVEFORMATEX*>(m_Format.data()) : nullptr;
  }
};

constexpr int32_t kWavOk = 0;
constexpr int32_t kWavFail = static_cast<int32_t>(0x80004005);
// Opens a loose file (arc null) or an archive member and reads its format. kWavOk or kWavFail.
int32_t OpenWav(const char* name, CArc* arc, WavFile* wav);
int32_t ReadWavFormat(WavFile* wav);
// Positions at the start of the data.
int32_t SeekWavData(WavFile* wav);
// Reads file bytes into dst + start toward dst + end; *count := start + the bytes read.
int32_t ReadWavData(WavFile* wav, uint8_t* dst, int start, int end, int* count);
void CloseWav(WavFile* wav);
// The same in the channel's format (converted when the file differs): *count := start + bytes.
// At the end of the data a conversion keeps what it holds, as the Ogg reader's does.
int32_t ReadWavPcm(WavFile* wav, SoundChannel* ch, uint8_t* dst, int start, int end, int* count);
// Whether the file's data can be played on the channel (PCM of 8 or 16 bits; converted when its
// rate or channels differ). Sets up the channel's converter.
bool PrepareWavConversion(WavFile* wav, SoundChannel* ch);
