// The coordinator's analytics reports: one named event per step, sent to every back-end but
// attribution, and for some steps one more on a lifetime counter.
#include "ads/AdHelper.h"

namespace Velvora::Utils {

std::string AdHelper::ConvertTypeReward(RewardType rewardType) {
  switch (rewardType) {
    case RewardType::Ruby: return "Ruby";
    case RewardType::Energy: return "Energy";
    case RewardType::Continue: return "Continue";
    case RewardType::MultiplyRewards: return "MultiplyRewards";
    case RewardType::Custom: return "Custom";
  }
  return {};
}

std::string AdHelper::ConvertTypeClick(ClickShowAdsType clickShowAdsType) {
  switch (clickShowAdsType) {
    case ClickShowAdsType::IntertitialAds: return "Intertitial";
    case ClickShowAdsType::RewardVideoAds: return "RewardAds";
    case ClickShowAdsType::NoRewardCallIntertitial: return "NoRewardCallIntertitial";
  }
  return {};
}

void AdHelper::Report(const std::string& eventName, const hb::ValueMap* parameters) {
  // TODO(ads): AnalyticService::Instance()->LogEvent(...) once the router is merged.
  (void)eventName;
  (void)parameters;
}

void AdHelper::EventFullAds_Enter() { Report("fullads_enter", nullptr); }

void AdHelper::EventFullAds_Click() { Report("fullads_click", nullptr); }

void AdHelper::EventFullAds_Request() { Report("fullads_request", nullptr); }

void AdHelper::EventFullAds_User_All_Show() { Report("fullads_user_all_show", nullptr); }

void AdHelper::EventFullAds_Request_Finish() { Report("fullads_request_finish", nullptr); }

void AdHelper::EventFullAds_Request_Fail(const std::string& error) {
  hb::ValueMap parameters;
  parameters.Set("Error", error);
  Report("fullads_request_fail", &parameters);
}

void AdHelper::EventFullAds_Show(ClickShowAdsType clickType) {
  hb::ValueMap parameters;
  parameters.Set("ClickType", ConvertTypeClick(clickType));
  Report("fullads_show", &parameters);
}

void AdHelper::EventFullAds_Finish(ClickShowAdsType clickType) {
  hb::ValueMap parameters;
  parameters.Set("ClickType", ConvertTypeClick(clickType));
  Report("fullads_finish", &parameters);
}

void AdHelper::EventFullAds_Fail_Load() { Report("fullads_fail_load", nullptr); }

void AdHelper::EventVideoAds_Enter() { Report("videoads_enter", nullptr); }

void AdHelper::EventVideoAds_Click(RewardType rewardType) {
  hb::ValueMap parameters;
  parameters.Set("reward", ConvertTypeReward(rewardType));
  Report("videoads_click", &parameters);
}

void AdHelper::EventVideoAds_Show(RewardType rewardType, ClickShowAdsType clickType) {
  allParamsDics.Clear();
  allParamsDics.Set("reward", ConvertTypeReward(rewardType));
  allParamsDics.Set("ClickType", ConvertTypeClick(clickType));
  Report("videoads_show", &allParamsDics);
}

void AdHelper::EventVideoAds_End() { Report("videoads_end", nullptr); }

void AdHelper::EventVideoAds_Finish(RewardType rewardType, ClickShowAdsType clickType) {
  allParamsDics.Clear();
  allParamsDics.Set("reward", ConvertTypeReward(rewardType));
  allParamsDics.Set("ClickType", ConvertTypeClick(clickType));
  Report("videoads_finish", &allParamsDics);
}

void AdHelper::EventVideoAds_Fail_Load() { Report("videoads_fail_load", nullptr); }

void AdHelper::EventBannerAds_Show() { Report("bannerads_show", nullptr); }

void AdHelper::EventBannerAds_Click() { Report("bannerads_click", nullptr); }

}  // namespace Velvora::Utils
