/*
 * Wraps one libswresample context that turns 8- or 16-bit PCM into 16-bit PCM. Setup builds the
 * context, Convert feeds it block by block, and Release or the destructor frees it. The context
 * keeps state between calls, so the blocks of one sound must come in order.
 */
#include "platform/pcm_convert.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace plat {

PcmConverter::~PcmConverter() { Release(); }

void PcmConverter::Release() {
  if (ctx_) swr_free(&ctx_);
  ctx_ = nullptr;
}

bool PcmConverter::Setup(int inRate, int inChannels, int inBits, int outRate, int outChannels) {
  // Dropping the old context before the checks means any failure below leaves Active false and
  // Convert returning -1.
  Release();
  if (inRate < 1 || inChannels < 1 || inChannels > 8 || (inBits != 8 && inBits != 16) || outRate < 1 ||
      outChannels < 1 || outChannels > 2)
    return false;
  AVChannelLayout inLayout, outLayout;
  av_channel_layout_default(&inLayout, inChannels);
  av_channel_layout_default(&outLayout, outChannels);
  SwrContext* s = nullptr;
  int r = swr_alloc_set_opts2(&s, &outLayout, AV_SAMPLE_FMT_S16, outRate, &inLayout,
                              inBits == 8 ? AV_SAMPLE_FMT_U8 : AV_SAMPLE_FMT_S16, inRate, 0, nullptr);
  av_channel_layout_uninit(&inLayout);
  av_channel_layout_uninit(&outLayout);
  if (r < 0 || !s || swr_init(s) < 0) {
    swr_free(&s);
    return false;
  }
  ctx_ = s;
  inBytesPerFrame_ = inChannels * inBits / 8;
  return true;
}

int PcmConverter::Convert(const void* in, int inFrames, void* out, int outCapFrames) {
  if (!ctx_) return -1;
  const uint8_t* inPlanes[1] = {static_cast<const uint8_t*>(in)};
  uint8_t* outPlanes[1] = {static_cast<uint8_t*>(out)};
  // Null input with a count of 0 is how swr_convert is told to flush.
  int n = swr_convert(ctx_, outPlanes, outCapFrames, in ? inPlanes : nullptr, in ? inFrames : 0);
  return n < 0 ? -1 : n;
}

}  // namespace plat
