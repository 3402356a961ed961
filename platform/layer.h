#pragma once
// The end of the layer: every window is destroyed and the back end closed (main's last step).
namespace plat {
void ShutdownLayer();
}
