// The coordinator's analytics reports: one named event per step, sent to every back-end but
// attribution, and for some steps one more on a lifetime counter.
#include "ads/AdHelper.h"
#include "services/ANALYTIC_MODULE.h"
#include "services/AnalyticService.h"
#include "services/UserPropertiesTracker.h"

namespace Velvora::Utils {

// The returned texts are values in the analytics reports, so changing one splits that reward's
// data under two names. The switch has no default, so a compiler can warn when a new enumerator
// lacks a case; until one is added, such a value falls through to the empty string.
std::string AdHelper::ConvertTypeReward(RewardType rewardType) {
  switch (rewardType) {
    case RewardType::Ruby:
      return "Ruby";
    case RewardType::Energy:
      return "Energy";
    case RewardType::Continue:
      return "Continue";
    case RewardType::MultiplyRewards:
      return "MultiplyRewards";
    case RewardType::Custom:
      return "Custom";
  }
  return {};
}

// These texts do not always match the enumerators: IntertitialAds is reported as "Intertitial" and
// RewardVideoAds as "RewardAds". A value outside the three cases gives an empty string.
std::string AdHelper::ConvertTypeClick(ClickShowAdsType clickShowAdsType) {
  switch (clickShowAdsType) {
    case ClickShowAdsType::IntertitialAds:
      return "Intertitial";
    case ClickShowAdsType::RewardVideoAds:
      return "RewardAds";
    case ClickShowAdsType::NoRewardCallIntertitial:
      return "NoRewardCallIntertitial";
  }
  return {};
}

namespace {

// Counts one more on the lifetime counter; a missing tracker has already been reported by Instance.
void Count(void (UserPropertiesTracker::*counter)()) {
  // The parentheses around tracker->*counter are required, because a call binds tighter than ->*.
  if (UserPropertiesTracker* tracker = UserPropertiesTracker::Instance()) (tracker->*counter)();
}

}  // namespace

// A null `parameters` stands for an event with no parameters. The map is handed on by address, and
// several callers pass a local one that ends with their own call.
void AdHelper::Report(const std::string& eventName, const hb::ValueMap* parameters) {
  AnalyticService::Instance()->LogEvent(eventName, parameters, ANALYTIC_MODULE::ALL_EXCLUDE_APPSFLYER);
}

void AdHelper::EventFullAds_Enter() { Report("fullads_enter", nullptr); }

void AdHelper::EventFullAds_Click() {
  Report("fullads_click", nullptr);
  Count(&UserPropertiesTracker::AddInterstitialClickCount);
}

void AdHelper::EventFullAds_Request() { Report("fullads_request", nullptr); }

void AdHelper::EventFullAds_User_All_Show() { Report("fullads_user_all_show", nullptr); }

void AdHelper::EventFullAds_Request_Finish() { Report("fullads_request_finish", nullptr); }

void AdHelper::EventFullAds_Request_Fail(const std::string& error) {
  hb::ValueMap parameters;
  parameters.Set("Error", error);
  Report("fullads_request_fail", &parameters);
}

// The click type comes from the argument, not from the coordinator's clickShowAdsType member, so
// with overlapping requests each report can carry its own reason.
void AdHelper::EventFullAds_Show(ClickShowAdsType clickType) {
  hb::ValueMap parameters;
  parameters.Set("ClickType", ConvertTypeClick(clickType));
  Report("fullads_show", &parameters);
  Count(&UserPropertiesTracker::AddInterstitialShowCount);
}

void AdHelper::EventFullAds_Finish(ClickShowAdsType clickType) {
  hb::ValueMap parameters;
  parameters.Set("ClickType", ConvertTypeClick(clickType));
  Report("fullads_finish", &parameters);
  Count(&UserPropertiesTracker::AddInterstitialFinishCount);
}

void AdHelper::EventFullAds_Fail_Load() { Report("fullads_fail_load", nullptr); }

void AdHelper::EventVideoAds_Enter() { Report("videoads_enter", nullptr); }

// Only the reward is sent here; the click type joins it in the show and finish reports.
void AdHelper::EventVideoAds_Click(RewardType rewardType) {
  hb::ValueMap parameters;
  parameters.Set("reward", ConvertTypeReward(rewardType));
  Report("videoads_click", &parameters);
  Count(&UserPropertiesTracker::AddRewardVideoClickCount);
}

void AdHelper::EventVideoAds_Show(RewardType rewardType, ClickShowAdsType clickType) {
  // The map is shared with EventVideoAds_Finish, so it is emptied and refilled before each report.
  // For Ruby with NoRewardCallIntertitial it holds reward=Ruby and
  // ClickType=NoRewardCallIntertitial.
  allParamsDics.Clear();
  allParamsDics.Set("reward", ConvertTypeReward(rewardType));
  allParamsDics.Set("ClickType", ConvertTypeClick(clickType));
  Report("videoads_show", &allParamsDics);
  Count(&UserPropertiesTracker::AddRewardVideoShowCount);
}

void AdHelper::EventVideoAds_End() { Report("videoads_end", nullptr); }

// Sends the same two keys as EventVideoAds_Show, so shows and finishes can be compared per reward
// and click type.
void AdHelper::EventVideoAds_Finish(RewardType rewardType, ClickShowAdsType clickType) {
  allParamsDics.Clear();
  allParamsDics.Set("reward", ConvertTypeReward(rewardType));
  allParamsDics.Set("ClickType", ConvertTypeClick(clickType));
  Report("videoads_finish", &allParamsDics);
  Count(&UserPropertiesTracker::AddRewardVideoFinishCount);
}

void AdHelper::EventVideoAds_Fail_Load() { Report("videoads_fail_load", nullptr); }

void AdHelper::EventBannerAds_Show() {
  Report("bannerads_show", nullptr);
  Count(&UserPropertiesTracker::AddBannerAdsShowCount);
}

// The event goes out first and the lifetime counter follows; without a tracker the event is still
// sent.
void AdHelper::EventBannerAds_Click() {
  Report("bannerads_click", nullptr);
  Count(&UserPropertiesTracker::AddBannerAdsClickCount);
}

}  // namespace Velvora::Utils
