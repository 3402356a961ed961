// Lip-sync files over arbitrary bytes: at most sixteen spans, each read from inside the data, and
// a mouth state for every moment.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "sound/VoiceSpeakers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact-size copy, so that a read past the data is caught.
  auto* copy = static_cast<uint8_t*>(std::malloc(size ? size : 1));
  if (!copy) return 0;
  if (size) std::memcpy(copy, data, size);
  VoiceSpeakers vs;
  vs.SetCogData(copy, size);
  if (vs.m_nSpans < 0 || vs.m_nSpans > kMaxLipSpans) std::abort();
  if (vs.m_nSpans > 0 && size < kCogHeaderBytes + 8 * static_cast<size_t>(vs.m_nSpans)) std::abort();
  vs.m_dwLipStart = 0;
  for (uint32_t t : {0u, 1u, 100u, 1000u, 60000u, 0xFFFFFFFFu}) {
    const int m = vs.MouthAt(t);
    if (m != 1 && m != 2) std::abort();
  }
  return 0;
}
