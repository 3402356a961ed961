// The Ogg Vorbis reader of a channel.
#include <algorithm>
#include <cstring>

#include "base/globals.h"
#include "platform/file.h"
#include "platform/msgbox.h"
#include "sound/SoundChannel.h"

namespace {

void OggBox(const char* text) { plat::MessageBox(g_hWnd, text, "エラー", plat::MB_OK); }

// A loose file read through stdio; the stream never closes it (CloseOggStream does).
size_t ReadFileSource(void* ptr, size_t size, size_t count, void* src) {
  return std::fread(ptr, size, count, static_cast<FILE*>(src));
}
int SeekFileSource(void* src, int64_t offset, int whence) {
  return fseeko(static_cast<FILE*>(src), static_cast<off_t>(offset), whence) == 0 ? 0 : -1;
}
int CloseFileSource(void*) { return 0; }
long TellFileSource(void* src) { return static_cast<long>(ftello(static_cast<FILE*>(src))); }
const plat::OggCallbacks kFileCallbacks = {ReadFileSource, SeekFileSource, CloseFileSource, TellFileSource};

size_t ReadArcSource(void* ptr, size_t size, size_t count, void* src) {
  auto* s = static_cast<ArcSource*>(src);
  if (size == 0) return 0;
  int64_t left = s->reader.Size() - s->reader.Tell();
  count = std::min<uint64_t>(count, static_cast<uint64_t>(std::max<int64_t>(left, 0)) / size);
  int64_t got = s->reader.Read(ptr, count * size);
  return got > 0 ? static_cast<size_t>(got) / size : 0;
}
int SeekArcSource(void* src, int64_t offset, int whence) {
  auto* s = static_cast<ArcSource*>(src);
  int64_t to;
  switch (whence) {
    case SEEK_SET: to = offset; break;
    case SEEK_CUR: to = s->reader.Tell() + offset; break;
    case SEEK_END: to = s->reader.Size() + offset; break;
    default: return -1;
  }
  return s->reader.Seek(to) ? 0 : -1;
}
int CloseArcSource(void*) { return 0; }  // the archive stays open
long TellArcSource(void* src) { return static_cast<long>(static_cast<ArcSource*>(src)->reader.Tell()); }

void CloseSourceOnly(SoundChannel* ch, OggFile* ogg) {
  if (ogg->m_pFile) {
    std::fclose(ogg->m_pFile);
    ogg->m_pFile = nullptr;
  }
  ogg->m_Arc.reader.Close();
  ch->m_pArc = nullptr;
}

}  // namespace

const plat::OggCallbacks g_SoundCallbacks = {ReadArcSource, SeekArcSource, CloseArcSource, TellArcSource};

int OpenArcSource(SoundChannel* ch, const char* name, ArcSource* src) {
  if (!ch->m_pArc) return 0;
  return ch->m_pArc->SeekTo(name, &src->reader) ? 1 : 0;
}

int OpenOggStream(const char* name, SoundChannel* ch, OggFile* ogg) {
  ScopedLock lock(&ogg->m_Lock);
  ogg->m_Stream.Clear();
  if (ogg->m_pFile) std::fclose(ogg->m_pFile);
  ogg->m_pFile = nullptr;
  ogg->m_Arc.reader.Close();
  ch->m_Conv.Release();
  if (!ch->m_pArc) {
    std::string path = plat::ResolvePath(name);
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    ogg->m_pFile = f;
    if (ogg->m_Stream.Open(f, kFileCallbacks) < 0) {
      OggBox("PCMデータのオープンに失敗しました。");
      CloseSourceOnly(ch, ogg);
      return -1;
    }
    if (!ogg->m_Stream.Seekable()) OggBox("seekableではありませんでした。");
  } else {
    if (!OpenArcSource(ch, name, &ogg->m_Arc)) return -1;
    if (ogg->m_Stream.Open(&ogg->m_Arc, g_SoundCallbacks) < 0) {
      OggBox("PCMデータのオープンに失敗しました。");
      CloseSourceOnly(ch, ogg);
      return -1;
    }
    // A member that cannot seek is given up here, so that its format is not found below.
    if (!ogg->m_Stream.Seekable()) ogg->m_Stream.Clear();
  }
  int rate = 0, channels = 0;
  if (!ogg->m_Stream.Info(&rate, &channels) || rate < static_cast<int>(kMinFileRate) ||
      rate > static_cast<int>(kMaxFileRate) || channels > 8) {
    OggBox("PCM情報が取得できませんでした。");
    ogg->m_Stream.Clear();
    CloseSourceOnly(ch, ogg);
    return -1;
  }
  ogg->m_nRate = rate;
  ogg->m_nChannels = channels;
  const plat::WAVEFORMATEX& f = *ch->m_pFormat;
  // A file of another rate or channel count is converted to the channel's format (the buffer's
  // format is fixed when the channel is made).
  if ((static_cast<plat::DWORD>(rate) != f.nSamplesPerSec || channels != f.nChannels) &&
      !ch->m_Conv.Setup(rate, channels, 16, static_cast<int>(f.nSamplesPerSec), f.nChannels)) {
    OggBox("PCM情報が取得できませんでした。");
    ogg->m_Stream.Clear();
    CloseSourceOnly(ch, ogg);
    return -1;
  }
  ch->m_nCarry = 0;
  ch->m_nCarryAt = 0;
  return 0;
}

int CloseOggStream(SoundChannel* ch, OggFile* ogg) {
  ScopedLock lock(&ogg->m_Lock);
  if (ogg->m_Stream.Clear() != 0) {
    OggBox("PCMデータのクローズに失敗しました。");
    return 0;
  }
  CloseSourceOnly(ch, ogg);
  ch->m_Conv.Release();
  std::memset(ch->m_abPcm, 0, sizeof ch->m_abPcm);
  return 1;
}

int ReadOggPcm(OggFile* ogg, SoundChannel* ch, int start, int loop) {
  ScopedLock lock(&ogg->m_Lock);
  const int block = ch->m_pFormat->nBlockAlign;
  const int cap = kPcmBufferBytes;
  start = std::clamp(start, 0, cap);
  if (!ogg->m_Stream.IsOpen()) return start;
  // One second of the channel's format, which is one half of its buffer.
  int want = static_cast<int>(ch->m_pFormat->nAvgBytesPerSec);
  const int streamBlock = ogg->m_nChannels * 2;
  const bool converting = ch->m_Conv.Active();
  // A looping music track stops exactly at its loop end (frames of the file).
  int64_t streamBudget = INT64_MAX;
  if (loop && ch->m_nLoopEnd != kNoLoop && ch->m_nFrames <= ch->m_nLoopEnd) {
    int64_t left = static_cast<int64_t>(ch->m_nLoopEnd) - ch->m_nFrames;
    int64_t secondFrames = converting ? ogg->m_nRate : want / block;
    if (left < secondFrames) {
      streamBudget = left * streamBlock;
      if (!converting) want = static_cast<int>(left) * block;
    }
  }
  int n = start;
  if (ch->m_nCarry > 0) {
    int c = std::min(ch->m_nCarry, cap - start);
    std::memmove(ch->m_abPcm + start, ch->m_abPcm + ch->m_nCarryAt, static_cast<size_t>(c));
    n += c;
  }
  ch->m_nCarry = 0;
  while (n < want) {
    if (!converting) {
      long r = ogg->m_Stream.Read(ch->m_abPcm + n, want - n);
      if (r <= 0) break;  // the end of the stream, or a damaged page: the block ends here
      ch->m_nFrames += static_cast<uint32_t>(r / block);
      n += static_cast<int>(r);
      continue;
    }
    int room = (cap - n) / block;
    int64_t need = static_cast<int64_t>(want - n) / block * ogg->m_nRate / ch->m_pFormat->nSamplesPerSec + 32;
    int64_t ask = std::min<int64_t>(std::min<int64_t>(kScratchBytes / streamBlock, need) * streamBlock, streamBudget);
    long r = ask > 0 ? ogg->m_Stream.Read(ch->m_abScratch, static_cast<int>(ask)) : 0;
    // The end of the stream (or a damaged page): what the converter still holds stays in it, to
    // run on into the loop start after a seek, or to be drained when the sound ends.
    if (r <= 0) break;
    int frames = static_cast<int>(r / streamBlock);
    ch->m_nFrames += static_cast<uint32_t>(frames);
    if (streamBudget != INT64_MAX) streamBudget -= r;
    int m = ch->m_Conv.Convert(ch->m_abScratch, frames, ch->m_abPcm + n, room);
    if (m < 0) break;
    n += m * block;
  }
  if (n > want) {
    ch->m_nCarry = n - want;
    ch->m_nCarryAt = want;
    n = want;
  }
  return n;
}

int SeekOggPcm(OggFile* ogg, SoundChannel* ch, uint32_t frame) {
  ScopedLock lock(&ogg->m_Lock);
  if (!ogg->m_Stream.IsOpen() || ogg->m_Stream.PcmSeek(frame) != 0) {
    OggBox("oggデータのシークに失敗しました。");
    return 0;
  }
  ch->m_nFrames = frame;
  ch->m_nCarry = 0;
  // The converter keeps what it holds: a loop is one unbroken stream, its end running into its
  // start through the same filter.
  return 1;
}
