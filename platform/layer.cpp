/*
 * Drops the windows first, then shuts the video back end down.
 */
#include "platform/layer.h"

#include "platform/sdl/sdl_video.h"
#include "platform/window_model.h"

namespace plat {

void ShutdownLayer() {
  ForgetAllWindows();
  sdl::ShutdownVideo();
}

}  // namespace plat
