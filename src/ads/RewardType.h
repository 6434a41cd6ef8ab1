// What a rewarded video is watched for; reported as the analytics parameter "reward".
#pragma once

#include <cstdint>

namespace Velvora::Utils {

enum class RewardType : std::int32_t { Ruby = 0, Energy = 1, Continue = 2, MultiplyRewards = 3, Custom = 4 };

}  // namespace Velvora::Utils
