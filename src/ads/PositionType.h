// A screen edge, part of the ad vocabulary; no ad operation takes it.
#pragma once

#include <cstdint>

namespace Velvora::Utils {

enum class PositionType : std::int32_t { Top = 0, Bottom = 1, Left = 2, Right = 3 };

}  // namespace Velvora::Utils
