#include "platform/scene/RandomStream.h"

namespace hb {

int RandomStream::Range(int min, int max) {
  if (max <= min) return min;
  std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // Multiply-shift maps 32 random bits onto the span without the bias of a modulo.
  std::uint64_t pick = (static_cast<std::uint64_t>(engine_()) * span) >> 32;
  return static_cast<int>(min + static_cast<std::int64_t>(pick));
}

float RandomStream::Range(float min, float max) {
  double unit = static_cast<double>(engine_()) / 4294967295.0;
  return static_cast<float>(min + (static_cast<double>(max) - min) * unit);
}

}  // namespace hb
