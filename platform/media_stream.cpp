#include "platform/media_stream.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/clock.h"
#include "platform/file.h"
#include "platform/mov_data_refs.h"

namespace plat {

namespace {
MediaAudioSinkFactory g_fnSinkFactory = nullptr;

constexpr int64_t kUnitsPerSecond = 10000000;  // 100-ns units
constexpr int kAudioRate = 44100;
constexpr int kMinAudioRate = 4000, kMaxAudioRate = 192000, kMaxAudioChannels = 8;
// The sound is read this far ahead of the clock (100-ns units), so that the output never runs
// dry between two pictures; the pictures' packets read meanwhile wait for their turn.
constexpr int64_t kAudioLead = 2500000;

int64_t ToUnits(int64_t ts, AVRational tb) {
  return av_rescale_q(ts, tb, AVRational{1, static_cast<int>(kUnitsPerSecond)});
}
// The MP4 demuxer reads every track from the file itself while it does not follow references, so
// a track that refers elsewhere would show bytes that are not its own, or nothing. The played streams are
// the tracks of their ids (the demuxer's stream id is the track header's, as a signed int).
bool PlayedTracksInFile(const char* path, const AVFormatContext* fmt, std::initializer_list<int> played) {
  File file;
  if (!file.Open(path)) return false;
  std::vector<MovTrackRefs> tracks;
  const auto read = [&file](int64_t offset, void* buf, size_t n) { return file.ReadAt(offset, buf, n); };
  if (!ReadMovTrackRefs(read, file.Size(), &tracks)) return false;
  for (int index : played) {
    if (index < 0) continue;
    for (const MovTrackRefs& t : tracks)
      if (t.external && static_cast<uint32_t>(t.trackId) == static_cast<uint32_t>(fmt->streams[index]->id)) return false;
  }
  return true;
}

}  // namespace

void SetMediaAudioSinkFactory(MediaAudioSinkFactory factory) { g_fnSinkFactory = factory; }

struct MediaStream::Impl {
  AVFormatContext* fmt = nullptr;
  AVCodecContext* video = nullptr;
  AVCodecContext* audio = nullptr;
  SwsContext* sws = nullptr;
  SwrContext* swr = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;   // the next decoded picture, not shown yet (when haveNext)
  AVFrame* shown = nullptr;   // the picture last taken
  AVFrame* audioFrame = nullptr;
  int videoIndex = -1, audioIndex = -1;
  AVRational videoBase{1, 1};
  int64_t startPts = 0;  // the video's first timestamp: the stream's time 0
  int width = 0, height = 0;
  int64_t timePerFrame = 0, duration = 0;
  bool haveNext = false;   // `frame` holds a decoded picture
  int64_t nextTime = 0;    // its time
  bool demuxEnded = false, videoEnded = false;
  int64_t skipBefore = -1;  // after a seek: pictures before this time are decoded and dropped
  int64_t audioFrom = 0;    // sound before this time (a seek's target) is not played
  int64_t audioUntil = 0;   // the end of the sound decoded so far
  std::deque<AVPacket*> videoPackets;  // read ahead with the sound, not decoded yet
  std::unique_ptr<MediaAudioSink> sink;
  // The clock.
  bool running = false;
  int64_t base = 0;          // stream time at the last run, stop or seek
  DWORD runStartMs = 0;      // program clock at run
  std::vector<int16_t> pcm;  // scratch for resampled sound

  ~Impl() { Close(); }

  void Close() {
    sws_freeContext(sws);
    sws = nullptr;
    swr_free(&swr);
    avcodec_free_context(&video);
    avcodec_free_context(&audio);
    av_packet_free(&packet);
    av_frame_free(&frame);
    av_frame_free(&shown);
    av_frame_free(&audioFrame);
    DropVideoPackets();
    if (fmt) avformat_close_input(&fmt);
    sink.reset();
    videoIndex = audioIndex = -1;
    width = height = 0;
    timePerFrame = duration = 0;
    haveNext = demuxEnded = videoEnded = false;
    skipBefore = -1;
    audioFrom = 0;
    audioUntil = 0;
    running = false;
    base = 0;
  }

  void DropVideoPackets() {
    for (AVPacket*& p : videoPackets) av_packet_free(&p);
    videoPackets.clear();
  }

  // Reads on until the sound decoded reaches `until` (or the file ends).
  void FillAudio(int64_t until) {
    if (!audio || !sink || !packet) return;
    while (!demuxEnded && audioUntil < until && videoPackets.size() < 256) {
      if (av_read_frame(fmt, packet) < 0) {
        demuxEnded = true;
        break;
      }
      if (packet->stream_index == videoIndex) {
        if (AVPacket* kept = av_packet_clone(packet)) videoPackets.push_back(kept);
      } else if (packet->stream_index == audioIndex) {
        SendAudio(packet);
      }
      av_packet_unref(packet);
    }
  }

  AVCodecContext* OpenDecoder(int index) {
    const AVCodecParameters* par = fmt->streams[index]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx || avcodec_parameters_to_context(ctx, par) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
      avcodec_free_context(&ctx);
      return nullptr;
    }
    return ctx;
  }

  bool OpenResampler() {
    // A sound of a rate or channel count no movie has is left out, as one that cannot be decoded:
    // the resampler's filter grows with the ratio of the rates, and such a header alone would
    // cost seconds and hundreds of megabytes to open.
    if (audio->sample_rate < kMinAudioRate || audio->sample_rate > kMaxAudioRate ||
        audio->ch_layout.nb_channels > kMaxAudioChannels)
      return false;
    AVChannelLayout out = AV_CHANNEL_LAYOUT_STEREO;
    AVChannelLayout in;
    if (audio->ch_layout.nb_channels > 0)
      av_channel_layout_copy(&in, &audio->ch_layout);
    else
      av_channel_layout_default(&in, 2);
    int rc = swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kAudioRate, &in, audio->sample_fmt,
                                 audio->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    return rc >= 0 && swr_init(swr) >= 0;
  }

  int64_t ElapsedUnits() {
    if (!running) return 0;
    if (sink && audio) return sink->FramesPlayed() * kUnitsPerSecond / kAudioRate;
    return static_cast<int64_t>(static_cast<DWORD>(timeGetTime() - runStartMs)) * 10000;
  }
  int64_t Now() { return base + ElapsedUnits(); }

  void SendAudio(const AVPacket* pkt) {
    if (!audio || !swr) return;
    if (avcodec_send_packet(audio, pkt) < 0) return;
    while (avcodec_receive_frame(audio, audioFrame) == 0) {
      int max = swr_get_out_samples(swr, audioFrame->nb_samples);
      if (max <= 0) continue;
      pcm.resize(static_cast<size_t>(max) * 2);
      uint8_t* out[1] = {reinterpret_cast<uint8_t*>(pcm.data())};
      int got = swr_convert(swr, out, max, const_cast<const uint8_t**>(audioFrame->extended_data),
                            audioFrame->nb_samples);
      // Sound before a seek's target is not played.
      int64_t at = audioFrame->pts != AV_NOPTS_VALUE
                       ? ToUnits(audioFrame->pts - startPtsAudio(), fmt->streams[audioIndex]->time_base)
                       : 0;
      if (got > 0 && sink && at >= audioFrom) sink->Write(pcm.data(), got);
      if (audioFrame->sample_rate > 0)
        audioUntil = std::max(audioUntil, at + audioFrame->nb_samples * kUnitsPerSecond / audioFrame->sample_rate);
    }
  }
  int64_t startPtsAudio() const {
    const AVStream* st = fmt->streams[audioIndex];
    return st->start_time != AV_NOPTS_VALUE ? st->start_time : 0;
  }

  // Decodes until a picture is held in `frame` or the video ends. False at the end.
  bool DecodeNext() {
    while (true) {
      int rc = avcodec_receive_frame(video, frame);
      if (rc == 0) {
        int64_t pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
        int64_t t = pts != AV_NOPTS_VALUE ? ToUnits(pts - startPts, videoBase) : nextTime + timePerFrame;
        if (skipBefore >= 0 && t + timePerFrame <= skipBefore) continue;  // wholly before the seek target
        nextTime = t < 0 ? 0 : t;
        haveNext = true;
        return true;
      }
      if (rc == AVERROR_EOF) {
        videoEnded = true;
        return false;
      }
      // The decoder wants input: first what was read ahead with the sound.
      if (!videoPackets.empty()) {
        AVPacket* next = videoPackets.front();
        videoPackets.pop_front();
        avcodec_send_packet(video, next);
        av_packet_free(&next);
        continue;
      }
      if (demuxEnded) {
        avcodec_send_packet(video, nullptr);  // drain what it holds
        continue;
      }
      if (av_read_frame(fmt, packet) < 0) {
        demuxEnded = true;
        continue;
      }
      if (packet->stream_index == videoIndex)
        avcodec_send_packet(video, packet);
      else if (packet->stream_index == audioIndex)
        SendAudio(packet);
      av_packet_unref(packet);
    }
  }

  void Convert(const AVFrame* pic, uint8_t* pixels, int pitch) {
    if (!pixels || pic->width <= 0 || pic->height <= 0) return;
    sws = sws_getCachedContext(sws, pic->width, pic->height, static_cast<AVPixelFormat>(pic->format), width,
                               height, AV_PIX_FMT_BGR0, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return;
    uint8_t* dst[4] = {pixels, nullptr, nullptr, nullptr};
    int dstPitch[4] = {pitch, 0, 0, 0};
    sws_scale(sws, pic->data, pic->linesize, 0, pic->height, dst, dstPitch);
  }
};

MediaStream::MediaStream() : impl_(std::make_unique<Impl>()) {}
MediaStream::~MediaStream() = default;

MediaStream::OpenResult MediaStream::Open(const char* path) {
  Impl& m = *impl_;
  m.Close();
  if (!path || !*path) return kFailed;
  std::string host = ResolvePath(path);
  if (host.empty()) return kFailed;
  // A game's movie is the one file its maker exported, of any kind a game ships: MPEG program and
  // transport streams, QuickTime/MP4, Matroska/WebM, Ogg, ASF (.wmv) and AVI. FFmpeg takes a
  // demuxer when one of its comma-separated names is on the list, and every demuxer named here
  // reads only the file it was given, once the MP4 one is kept from following data references.
  // Playlists (HLS), lists of parts (concat), image sequences, tees and devices are left out, and
  // no protocol but the file is, so that a movie file cannot make the player open other files,
  // addresses or devices. The probe reads a bounded head of the file.
  AVDictionary* opts = nullptr;
  av_dict_set(&opts, "format_whitelist", "mpeg,mpegts,mov,mp4,m4a,3gp,3g2,mj2,matroska,webm,ogg,asf,avi", 0);
  av_dict_set(&opts, "protocol_whitelist", "file", 0);
  av_dict_set(&opts, "enable_drefs", "0", 0);
  av_dict_set(&opts, "probesize", "1048576", 0);
  av_dict_set(&opts, "analyzeduration", "5000000", 0);
  const int opened = avformat_open_input(&m.fmt, ("file:" + host).c_str(), nullptr, &opts);
  av_dict_free(&opts);
  if (opened < 0) {
    m.fmt = nullptr;
    return kFailed;
  }
  if (avformat_find_stream_info(m.fmt, nullptr) < 0) {
    m.Close();
    return kFailed;
  }
  m.videoIndex = av_find_best_stream(m.fmt, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
  if (m.videoIndex < 0) {
    m.Close();
    return kNoVideo;
  }
  AVStream* vs = m.fmt->streams[m.videoIndex];
  m.video = m.OpenDecoder(m.videoIndex);
  m.width = vs->codecpar->width;
  m.height = vs->codecpar->height;
  if (!m.video || m.width <= 0 || m.height <= 0 || m.width > 8192 || m.height > 8192) {
    m.Close();
    return m.video ? kNoVideo : kFailed;
  }
  m.videoBase = vs->time_base;
  m.startPts = vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0;
  AVRational rate = vs->avg_frame_rate.num > 0 && vs->avg_frame_rate.den > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
  m.timePerFrame = rate.num > 0 && rate.den > 0 ? kUnitsPerSecond * rate.den / rate.num : 0;
  if (m.timePerFrame <= 0) m.timePerFrame = kUnitsPerSecond / 30;
  if (m.fmt->duration != AV_NOPTS_VALUE && m.fmt->duration > 0)
    m.duration = m.fmt->duration * (kUnitsPerSecond / AV_TIME_BASE);
  else if (vs->duration != AV_NOPTS_VALUE)
    m.duration = ToUnits(vs->duration, vs->time_base);

  m.audioIndex = av_find_best_stream(m.fmt, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (m.audioIndex >= 0) {
    m.audio = m.OpenDecoder(m.audioIndex);
    if (!m.audio || !m.OpenResampler()) {
      avcodec_free_context(&m.audio);
      swr_free(&m.swr);
      m.audioIndex = -1;
    }
  }
  // A track whose samples lie in another file is not played from bytes of this one.
  if (av_match_name("mov", m.fmt->iformat->name) && !PlayedTracksInFile(path, m.fmt, {m.videoIndex, m.audioIndex})) {
    m.Close();
    return kFailed;
  }
  // Only the two streams played are read.
  for (unsigned i = 0; i < m.fmt->nb_streams; ++i)
    if (static_cast<int>(i) != m.videoIndex && static_cast<int>(i) != m.audioIndex)
      m.fmt->streams[i]->discard = AVDISCARD_ALL;
  m.packet = av_packet_alloc();
  m.frame = av_frame_alloc();
  m.shown = av_frame_alloc();
  m.audioFrame = av_frame_alloc();
  if (!m.packet || !m.frame || !m.shown || !m.audioFrame) {
    m.Close();
    return kFailed;
  }
  if (m.audio && g_fnSinkFactory) m.sink = g_fnSinkFactory();
  return kOpened;
}

void MediaStream::Close() { impl_->Close(); }
bool MediaStream::IsOpen() const { return impl_->fmt != nullptr; }
int MediaStream::Width() const { return impl_->width; }
int MediaStream::Height() const { return impl_->height; }
bool MediaStream::HasAudio() const { return impl_->audio != nullptr; }
int64_t MediaStream::TimePerFrame() const { return impl_->timePerFrame; }
int64_t MediaStream::Duration() const { return impl_->duration; }
int64_t MediaStream::CurrentTime() { return IsOpen() ? impl_->Now() : 0; }
bool MediaStream::IsRunning() const { return impl_->running; }

void MediaStream::Run() {
  Impl& m = *impl_;
  if (!IsOpen() || m.running) return;
  if (m.sink) m.sink->Reset();
  m.runStartMs = timeGetTime();
  m.running = true;
}

void MediaStream::Stop() {
  Impl& m = *impl_;
  if (!m.running) return;
  m.base = m.Now();
  m.running = false;
  if (m.sink) m.sink->Reset();
}

void MediaStream::Seek(int64_t t) {
  Impl& m = *impl_;
  if (!IsOpen()) return;
  if (t < 0) t = 0;
  const bool wasRunning = m.running;
  m.running = false;
  int64_t target = m.startPts + av_rescale_q(t, AVRational{1, static_cast<int>(kUnitsPerSecond)}, m.videoBase);
  // Seeking lands on the key frame before the target; the pictures up to the target are decoded
  // and dropped.
  av_seek_frame(m.fmt, m.videoIndex, target, AVSEEK_FLAG_BACKWARD);
  avcodec_flush_buffers(m.video);
  if (m.audio) avcodec_flush_buffers(m.audio);
  m.DropVideoPackets();
  m.haveNext = m.demuxEnded = m.videoEnded = false;
  m.skipBefore = t;
  m.audioFrom = t;
  m.audioUntil = t;
  m.base = t;
  if (m.sink) m.sink->Reset();
  if (wasRunning) {
    m.runStartMs = timeGetTime();
    m.running = true;
  }
}

void MediaStream::SetVolume(int32_t hundredthsDb) {
  if (impl_->sink) impl_->sink->SetVolume(hundredthsDb);
}

MediaStream::SampleResult MediaStream::Update(uint8_t* pixels, int pitch) {
  Impl& m = *impl_;
  if (!IsOpen()) return kEndOfStream;
  const int64_t now = m.Now();
  if (m.running) m.FillAudio(now + kAudioLead);
  bool taken = false;
  // Every picture whose time has come is taken; only the last of them is shown (late pictures
  // are dropped).
  while (true) {
    if (!m.haveNext && (m.videoEnded || !m.DecodeNext())) break;
    if (m.nextTime > now) break;
    av_frame_unref(m.shown);
    av_frame_move_ref(m.shown, m.frame);
    m.haveNext = false;
    m.skipBefore = -1;
    taken = true;
  }
  if (taken) {
    m.Convert(m.shown, pixels, pitch);
    return kFrame;
  }
  return m.videoEnded && !m.haveNext ? kEndOfStream : kPending;
}

}  // namespace plat
