// Why an ad is shown: an interstitial the game asked for, a rewarded video, or an interstitial shown
// in place of a rewarded video that could not be shown. Reported as the analytics parameter "ClickType".
#pragma once

#include <cstdint>

namespace Velvora::Utils {

enum class ClickShowAdsType : std::int32_t { IntertitialAds = 0, RewardVideoAds = 1, NoRewardCallIntertitial = 2 };

}  // namespace Velvora::Utils
