/*
 * Makes sound data in memory and encodes it as Ogg Vorbis or RIFF/WAVE bytes. The generators
 * return interleaved samples that go straight to WriteOgg, or through SampleBytes to WriteWav,
 * with the same channel count passed along. WriteWav builds from the inside out, so that a chunk's
 * size is known before its header is written. Only WriteHostFile touches the disk.
 */
#include "tests/support/sound_writer.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>

namespace zor_test {

std::vector<int16_t> Tone(int frames, int rate, int channels, double hz, int amp) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
  for (int i = 0; i < frames; ++i) {
    auto v = static_cast<int16_t>(std::lround(amp * std::sin(2 * M_PI * hz * i / rate)));
    for (int c = 0; c < channels; ++c) s[static_cast<size_t>(i) * channels + c] = v;
  }
  return s;
}

std::vector<int16_t> Ramp(int frames, int channels, int first) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
  // The modulus leaves room for the channel offset: with two channels the largest value is 29999 +
  // 1000 = 30999, still within 16 bits.
  for (int i = 0; i < frames; ++i)
    for (int c = 0; c < channels; ++c)
      s[static_cast<size_t>(i) * channels + c] = static_cast<int16_t>((first + i) % 30000 + c * 1000);
  return s;
}

std::vector<int16_t> Noise(int frames, int channels, uint32_t seed, int amp) {
  std::vector<int16_t> s(static_cast<size_t>(frames) * channels);
  // Zero would stay zero through the shifts and xors below, so seed 0 gives the same noise as seed
  // 1.
  uint32_t x = seed ? seed : 1;
  for (auto& v : s) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    // The remainder covers 0 .. 2 * amp and is then shifted down: an amp of 8000 gives 0 .. 16000,
    // then -8000 .. 8000.
    v = static_cast<int16_t>(static_cast<int32_t>(x % (2u * amp + 1)) - amp);
  }
  return s;
}

std::vector<uint8_t> WriteOgg(const std::vector<int16_t>& samples, int rate, int channels, float quality) {
  std::vector<uint8_t> out;
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
    vorbis_info_clear(&vi);
    return out;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_dsp_state vd;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block vb;
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  ogg_stream_init(&os, 1234);
  auto put = [&](const ogg_page& og) {
    out.insert(out.end(), og.header, og.header + og.header_len);
    out.insert(out.end(), og.body, og.body + og.body_len);
  };
  ogg_packet h, hc, hcode;
  vorbis_analysis_headerout(&vd, &vc, &h, &hc, &hcode);
  // The three headers go in this order and are flushed, so that audio begins on a new page as
  // Vorbis in Ogg requires.
  ogg_stream_packetin(&os, &h);
  ogg_stream_packetin(&os, &hc);
  ogg_stream_packetin(&os, &hcode);
  ogg_page og;
  while (ogg_stream_flush(&os, &og)) put(og);
  size_t frames = samples.size() / channels;
  size_t done = 0;
  bool eos = false;
  while (!eos) {
    // 2500 frames go in as 1024, 1024 and 452; the next round has none left and tells the encoder
    // that the input has ended.
    size_t n = std::min<size_t>(1024, frames - done);
    if (n == 0) {
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(n));
      for (size_t i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c) buf[c][i] = samples[(done + i) * channels + c] / 32768.f;
      vorbis_analysis_wrote(&vd, static_cast<int>(n));
      done += n;
    }
    // One submission can yield no block or several, so blocks and their packets are drained before
    // more samples go in.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og)) {
          put(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
    // Ends the loop even when no page carried the end mark, after writing out what the stream
    // still holds.
    if (n == 0 && !eos) {
      while (ogg_stream_flush(&os, &og)) put(og);
      eos = true;
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  return out;
}

namespace {
void Put32(std::vector<uint8_t>& v, uint32_t x) {
  for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(x >> (8 * i)));
}
void Put16(std::vector<uint8_t>& v, uint16_t x) {
  v.push_back(static_cast<uint8_t>(x));
  v.push_back(static_cast<uint8_t>(x >> 8));
}
// A given declared size changes only the header; the whole body is still written. The pad byte
// keeps chunks on even offsets and is not counted: three bytes declare 3 and take 4.
void Chunk(std::vector<uint8_t>& v, const char* id, const std::vector<uint8_t>& body, int64_t declared = -1) {
  v.insert(v.end(), id, id + 4);
  Put32(v, static_cast<uint32_t>(declared < 0 ? static_cast<int64_t>(body.size()) : declared));
  v.insert(v.end(), body.begin(), body.end());
  if (body.size() & 1) v.push_back(0);
}
}  // namespace

std::vector<uint8_t> WriteWav(const WavSpec& spec, const std::vector<uint8_t>& data) {
  std::vector<uint8_t> fmt;
  uint16_t block = static_cast<uint16_t>(spec.channels * spec.bits / 8);
  Put16(fmt, spec.tag);
  Put16(fmt, spec.channels);
  Put32(fmt, spec.rate);
  Put32(fmt, spec.rate * block);
  Put16(fmt, block);
  Put16(fmt, spec.bits);
  if (spec.tag != 1) {
    Put16(fmt, static_cast<uint16_t>(spec.extra.size()));
    fmt.insert(fmt.end(), spec.extra.begin(), spec.extra.end());
  }
  // Only shortens: 14 cuts off the bits field, and a value at or above the built length changes
  // nothing. Chunk then declares the shortened size.
  if (spec.fmtBytes >= 0 && static_cast<size_t>(spec.fmtBytes) < fmt.size()) fmt.resize(spec.fmtBytes);
  std::vector<uint8_t> body = {'W', 'A', 'V', 'E'};
  Chunk(body, "fmt ", fmt);
  for (const auto& c : spec.chunks) Chunk(body, c.first.c_str(), c.second);
  if (spec.data) Chunk(body, "data", data, spec.dataDeclared);
  std::vector<uint8_t> out = {'R', 'I', 'F', 'F'};
  Put32(out, static_cast<uint32_t>(body.size()));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

std::vector<uint8_t> SampleBytes(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> b(samples.size() * 2);
  std::memcpy(b.data(), samples.data(), b.size());
  return b;
}

bool WriteHostFile(const std::string& hostPath, const std::vector<uint8_t>& bytes) {
  std::ofstream f(hostPath, std::ios::binary);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(f);
}

}  // namespace zor_test
