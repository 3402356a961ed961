// The RIFF/WAVE reader of a channel: a loose file or an archive member, read in place.
#include <algorithm>
#include <cstring>

#include "sound/SoundChannel.h"

namespace {

// Reads at most n bytes at pos, cut to the end of the file or member: with a size of 100, 12 bytes
// asked at 96 become 4. At pos equal to the size it returns 0, outside the file -1, so callers
// compare the count with what they asked for.
int64_t ReadAt(WavFile* w, int64_t pos, void* buf, size_t n) {
  if (pos < 0 || pos > w->m_nSize) return -1;
  n = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(n), w->m_nSize - pos));
  if (n == 0) return 0;
  if (w->m_bMember) {
    if (!w->m_Member.Seek(pos)) return -1;
    return w->m_Member.Read(buf, n);
  }
  return w->m_File.ReadAt(pos, buf, n);
}

// The top byte is made unsigned before its shift, since a value of 0x80 or more shifted by 24
// would not fit an int.
uint32_t Le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Finds the chunk `id` among the chunks from `pos` to `end`: its data's start and its size cut to
// the parent. Chunks are word-aligned (an odd size is followed by a pad byte).
bool FindChunk(WavFile* w, int64_t pos, int64_t end, const char* id, int64_t* dataStart, int64_t* size) {
  while (pos + 8 <= end) {
    uint8_t h[8];
    if (ReadAt(w, pos, h, 8) != 8) return false;
    int64_t declared = Le32(h + 4);
    int64_t start = pos + 8;
    if (std::memcmp(h, id, 4) == 0) {
      *dataStart = start;
      *size = std::min(declared, end - start);
      return true;
    }
    // Even an empty chunk moves pos on by its 8 header bytes, so the loop ends. A chunk at 12 with
    // 5 bytes has its data at 20 and the next header at 20 + 5 + 1 = 26.
    pos = start + declared + (declared & 1);
  }
  return false;
}

}  // namespace

int32_t OpenWav(const char* name, CArc* arc, WavFile* w) {
  CloseWav(w);
  if (arc) {
    if (!arc->SeekTo(name, &w->m_Member)) return kWavFail;
    w->m_bMember = true;
    w->m_nSize = w->m_Member.Size();
  } else {
    if (!w->m_File.Open(name)) return kWavFail;
    w->m_bMember = false;
    w->m_nSize = w->m_File.Size();
  }
  int32_t r = ReadWavFormat(w);
  if (r != kWavOk) CloseWav(w);
  return r;
}

int32_t ReadWavFormat(WavFile* w) {
  w->m_Format.clear();
  uint8_t h[12];
  if (ReadAt(w, 0, h, 12) != 12 || std::memcmp(h, "RIFF", 4) != 0 || std::memcmp(h + 8, "WAVE", 4) != 0)
    return kWavFail;
  w->m_nRiffStart = 12;
  // The RIFF size leaves out its own 8 header bytes: a declared 1036 ends at 1044, or at the end
  // of the file if that comes first.
  w->m_nRiffEnd = std::min<int64_t>(8 + static_cast<int64_t>(Le32(h + 4)), w->m_nSize);
  int64_t start, size;
  if (!FindChunk(w, w->m_nRiffStart, w->m_nRiffEnd, "fmt ", &start, &size) || size < 16) return kWavFail;
  uint8_t pcm[16];
  if (ReadAt(w, start, pcm, 16) != 16) return kWavFail;
  uint16_t tag = static_cast<uint16_t>(pcm[0] | pcm[1] << 8);
  uint16_t extra = 0;
  // Plain PCM needs just the 16 bytes; its extra count, if present, is not read and stays 0.
  if (tag != plat::WAVE_FORMAT_PCM) {
    uint8_t x[2];
    if (size < 18 || ReadAt(w, start + 16, x, 2) != 2) return kWavFail;
    extra = static_cast<uint16_t>(x[0] | x[1] << 8);
    if (18 + static_cast<int64_t>(extra) > size) return kWavFail;  // every extra byte must arrive
  }
  // At least 18 bytes even from a 16-byte chunk, because Format() gives null for anything shorter.
  std::vector<uint8_t> f(18 + extra, 0);
  std::memcpy(f.data(), pcm, 16);
  f[16] = static_cast<uint8_t>(extra);
  f[17] = static_cast<uint8_t>(extra >> 8);
  if (extra && ReadAt(w, start + 18, f.data() + 18, extra) != extra) return kWavFail;
  w->m_Format = std::move(f);
  return kWavOk;
}

// Needs the RIFF bounds that ReadWavFormat set. It searches afresh on each call, so calling it
// again rewinds to the first data byte.
int32_t SeekWavData(WavFile* w) {
  int64_t start, size;
  if (!w->IsOpen() || !FindChunk(w, w->m_nRiffStart, w->m_nRiffEnd, "data", &start, &size)) return kWavFail;
  w->m_nDataStart = start;
  w->m_nDataPos = start;
  // A data chunk longer than the file stops at the end of the file.
  w->m_nDataLeft = std::min(size, w->m_nSize - start);
  return kWavOk;
}

int32_t ReadWavData(WavFile* w, uint8_t* dst, int start, int end, int* count) {
  *count = start;
  if (end <= start) return kWavOk;
  int64_t n = std::min<int64_t>(end - start, w->m_nDataLeft);
  int64_t got = n > 0 ? ReadAt(w, w->m_nDataPos, dst + start, static_cast<size_t>(n)) : 0;
  if (got < 0) return kWavFail;
  w->m_nDataPos += got;
  // A short read counts as the end of the data, so later calls deliver nothing rather than read
  // on.
  w->m_nDataLeft = got < n ? 0 : w->m_nDataLeft - got;
  *count = start + static_cast<int>(got);
  return kWavOk;
}

void CloseWav(WavFile* w) {
  w->m_File.Close();
  w->m_Member.Close();
  w->m_bMember = false;
  w->m_nSize = w->m_nDataLeft = 0;
  w->m_Format.clear();
}

bool PrepareWavConversion(WavFile* w, SoundChannel* ch) {
  // Released first, so a file already in the channel's format leaves no converter active and
  // ReadWavPcm passes its bytes straight through.
  ch->m_Conv.Release();
  const plat::WAVEFORMATEX* f = w->Format();
  // The block size must match its parts, as in 2 channels * 16 bits / 8 = 4, because ReadWavPcm
  // divides by it to count frames.
  if (!f || f->wFormatTag != plat::WAVE_FORMAT_PCM || (f->wBitsPerSample != 8 && f->wBitsPerSample != 16) ||
      f->nChannels < 1 || f->nChannels > 8 || f->nSamplesPerSec < kMinFileRate || f->nSamplesPerSec > kMaxFileRate ||
      f->nBlockAlign != f->nChannels * f->wBitsPerSample / 8)
    return false;
  const plat::WAVEFORMATEX& c = *ch->m_pFormat;
  if (f->nSamplesPerSec == c.nSamplesPerSec && f->nChannels == c.nChannels && f->wBitsPerSample == c.wBitsPerSample)
    return true;
  return ch->m_Conv.Setup(static_cast<int>(f->nSamplesPerSec), f->nChannels, f->wBitsPerSample,
                          static_cast<int>(c.nSamplesPerSec), c.nChannels);
}

int32_t ReadWavPcm(WavFile* w, SoundChannel* ch, uint8_t* dst, int start, int end, int* count) {
  if (!ch->m_Conv.Active()) return ReadWavData(w, dst, start, end, count);
  const int block = ch->m_pFormat->nBlockAlign;
  const plat::WAVEFORMATEX* f = w->Format();
  if (!f || f->nBlockAlign == 0) return kWavFail;
  const int inBlock = f->nBlockAlign;
  int n = start;
  *count = start;
  while (n + block <= end) {
    int room = (end - n) / block;
    // Only about what the room takes goes in, so the converter never piles up output.
    int64_t need = static_cast<int64_t>(room) * f->nSamplesPerSec / ch->m_pFormat->nSamplesPerSec + 32;
    // The smallest of scratch space, need and remaining data, in whole file frames. For a room of
    // 44100 frames from 22050 Hz to 44100 Hz, need is 22050 + 32 = 22082.
    int64_t raw = std::min<int64_t>({kScratchBytes / inBlock, need, w->m_nDataLeft / inBlock}) * inBlock;
    int got = 0;
    if (raw > 0 && ReadWavData(w, ch->m_abScratch, 0, static_cast<int>(raw), &got) != kWavOk) return kWavFail;
    if (got / inBlock <= 0) break;  // the end of the data
    int m = ch->m_Conv.Convert(ch->m_abScratch, got / inBlock, dst + n, room);
    if (m < 0) return kWavFail;
    n += m * block;
  }
  *count = n;
  return kWavOk;
}
