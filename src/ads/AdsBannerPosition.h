// The screen edge of a banner request.
#pragma once

#include <cstdint>

enum class AdsBannerPosition : std::int32_t { TOP = 1, BOTTOM = 2 };
