#pragma once
// PNG files of presented pictures (frame captures, screenshots compared by tests).
#include <string>

#include "platform/compose.h"

namespace plat {

bool WritePng(const std::string& hostPath, const Picture& pic);  // 8-bit RGB
bool ReadPng(const std::string& hostPath, Picture* pic);         // any PNG, as opaque B, G, R

}  // namespace plat
