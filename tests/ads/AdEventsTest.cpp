// What the coordinator reports to analytics (read back from the engine-analytics stand-in) and to
// the lifetime counters, for whole ad requests over a scripted provider.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "ScriptedProvider.h"
#include "platform/sdk/EngineAnalytics.h"
#include "services/UserPropertiesTracker.h"

namespace {

using Velvora::Utils::AdHelper;
using Velvora::Utils::ClickShowAdsType;
using Velvora::Utils::RewardType;

// The events received so far, as "name" or "name{key=value,...}".
std::vector<std::string> Events() {
  // Flattens the recorded lines in the order they were received, so the tests below check order
  // and repeats as well as content. An event without parameters stays a bare name, and parameter
  // values are read as strings.
  std::vector<std::string> out;
  for (const auto& line : hb::sdk::EngineAnalytics::Current().Record().Lines()) {
    std::string text = line["event"].get<std::string>();
    if (!line["params"].empty()) {
      std::string params;
      for (const auto& [key, value] : line["params"].items())
        params += (params.empty() ? "" : ",") + key + "=" + value.get<std::string>();
      text += "{" + params + "}";
    }
    out.push_back(text);
  }
  return out;
}

// Reads the lifetime counter from the tracker singleton; the tests compare it with the number of
// matching events.
int Counter(const char* key) { return UserPropertiesTracker::Instance()->GetCachedInt(key); }

// Plays a whole video from request to close. Both shows are expected after the click and before
// the end event, which is where the opened and started events are raised.
TEST(AdEvents, RewardedVideoThatOpensAndPlaysReportsItsShowTwice) {
  Coordinator c({"P"});
  c.SetUp();
  ScriptedProvider& p = c.P("P");
  p.videoAvailable = true;
  c.ads->ShowRewardVideo(
      RewardType::Ruby, [] {}, [] {});
  p.OnRewardVideoOpened.Invoke();
  p.OnRewardedVideoAdStarted.Invoke();
  p.OnRewardedVideoAdEnded.Invoke();
  p.OnRewardedVideoAdRewarded.Invoke();
  p.OnRewardVideoClosed.Invoke();
  EXPECT_EQ(Events(), (std::vector<std::string>{"videoads_enter", "videoads_click{reward=Ruby}",
                                                "videoads_show{reward=Ruby,ClickType=RewardAds}",
                                                "videoads_show{reward=Ruby,ClickType=RewardAds}", "videoads_end",
                                                "videoads_finish{reward=Ruby,ClickType=RewardAds}"}));
  EXPECT_EQ(Counter(UserPropertiesTracker::VIDEOADS_CLICK), 1);
  // The counter moves with every reported show, so it reads 2 here while click and finish stay at
  // 1.
  EXPECT_EQ(Counter(UserPropertiesTracker::VIDEOADS_SHOW), 2);
  EXPECT_EQ(Counter(UserPropertiesTracker::VIDEOADS_FINISH), 1);
}

// No video is made available, so the request turns into an interstitial. Its show and finish carry
// NoRewardCallIntertitial instead of the Intertitial of a directly requested one.
TEST(AdEvents, FallbackInterstitialIsReportedAsNoRewardCallAndTheTimeOutAsAnInterstitialFailure) {
  Coordinator c({"P"});
  c.SetUp();
  ScriptedProvider& p = c.P("P");
  c.ads->ShowRewardVideo(
      RewardType::Continue, [] {}, [] {});
  p.OnInterstitialShowSuccess.Invoke();
  p.OnInterstitialClosed.Invoke();
  // Just past the 3-second open time-out of the video request, which still reports its "Time out"
  // line although the fallback has already been shown and closed.
  c.engine.RunFor(3.1);
  EXPECT_EQ(
      Events(),
      (std::vector<std::string>{
          "videoads_enter", "videoads_click{reward=Continue}", "videoads_fail_load", "fullads_enter", "fullads_click",
          "fullads_request", "fullads_user_all_show", "fullads_show{ClickType=NoRewardCallIntertitial}",
          "fullads_finish{ClickType=NoRewardCallIntertitial}", "fullads_request_fail{Error=Time out}"}));
  EXPECT_EQ(Counter(UserPropertiesTracker::FULLADS_CLICK), 1);
  EXPECT_EQ(Counter(UserPropertiesTracker::FULLADS_SHOW), 1);
  EXPECT_EQ(Counter(UserPropertiesTracker::FULLADS_FINISH), 1);
}

// The first four expected events also appear in the time-out case below, where the provider raises
// nothing, so they belong to the request itself. The other four follow once the provider's events
// are raised.
TEST(AdEvents, GameInterstitialFromRequestToClose) {
  Coordinator c({"P"});
  c.SetUp();
  ScriptedProvider& p = c.P("P");
  c.ads->ShowInterstitial({}, {}, ClickShowAdsType::IntertitialAds);
  p.OnInterstitialRequest.Invoke();
  p.OnInterstitialRequestSuccess.Invoke();
  p.OnInterstitialShowSuccess.Invoke();
  p.OnInterstitialClosed.Invoke();
  EXPECT_EQ(Events(),
            (std::vector<std::string>{"fullads_enter", "fullads_click", "fullads_request", "fullads_user_all_show",
                                      "fullads_request_fail{Error=Request fail}", "fullads_request_finish",
                                      "fullads_show{ClickType=Intertitial}", "fullads_finish{ClickType=Intertitial}"}));
}

TEST(AdEvents, FailuresAndDroppedRequests) {
  {
    SCOPED_TRACE("the time-out chain gives up");
    Coordinator c({"P"});
    c.SetUp();
    c.ads->ShowInterstitial(
        {}, [] {}, ClickShowAdsType::IntertitialAds);
    // Longer than the 12 seconds the chain takes to give up. The re-shows on the way add no
    // further request events, and a single fullads_fail_load closes the list.
    c.engine.RunFor(20);
    EXPECT_EQ(Events(), (std::vector<std::string>{"fullads_enter", "fullads_click", "fullads_request",
                                                  "fullads_user_all_show", "fullads_fail_load"}));
  }
  {
    SCOPED_TRACE("a load failure with a failure callback stored, and a show failure");
    Coordinator c({"P"});
    c.SetUp();
    c.ads->ShowInterstitial(
        {}, [] {}, ClickShowAdsType::IntertitialAds);
    // Two provider failures for one request give two fullads_fail_load events, one for the load
    // and one for the show, although the failure callback was stored once.
    c.P("P").OnInterstitialRequestFailed.Invoke();
    c.P("P").OnInterstitialShowFailed.Invoke();
    EXPECT_EQ(Events(), (std::vector<std::string>{"fullads_enter", "fullads_click", "fullads_request",
                                                  "fullads_user_all_show", "fullads_fail_load", "fullads_fail_load"}));
  }
  {
    SCOPED_TRACE("no provider");
    // The second list names the providers whose set-up fails, so P is left out and the request has
    // nobody to ask. It stops after fullads_enter, with no click or request event, and the 20
    // seconds that follow add nothing.
    Coordinator c({"P"}, {"P"});
    c.SetUp();
    c.ads->ShowInterstitial(
        {}, [] {}, ClickShowAdsType::IntertitialAds);
    c.engine.RunFor(20);
    EXPECT_EQ(Events(), std::vector<std::string>{"fullads_enter"});
  }
  {
    SCOPED_TRACE("a second video request while one is open");
    Coordinator c({"P"});
    c.SetUp();
    c.P("P").videoAvailable = true;
    c.ads->ShowRewardVideo(
        RewardType::Ruby, [] {}, [] {});
    // The first video is still opening, so this request is dropped after its videoads_enter: there
    // is no click for Energy.
    c.ads->ShowRewardVideo(
        RewardType::Energy, [] {}, [] {});
    EXPECT_EQ(Events(), (std::vector<std::string>{"videoads_enter", "videoads_click{reward=Ruby}", "videoads_enter"}));
  }
}

// The provider raises these events without any banner request, so the reports depend on its events
// alone: one load gives one show, two clicks give two.
TEST(AdEvents, BannerLoadAndClickAreCounted) {
  Coordinator c({"P"});
  c.SetUp();
  c.P("P").OnBannerAdLoaded.Invoke();
  c.P("P").OnBannerAdClicked.Invoke();
  c.P("P").OnBannerAdClicked.Invoke();
  EXPECT_EQ(Events(), (std::vector<std::string>{"bannerads_show", "bannerads_click", "bannerads_click"}));
  EXPECT_EQ(Counter(UserPropertiesTracker::BANNERADS_SHOW), 1);
  EXPECT_EQ(Counter(UserPropertiesTracker::BANNERADS_CLICK), 2);
}

// These texts end up as analytics parameter values, so their exact spelling matters, "Intertitial"
// included. Numbers on either side of the known values, such as 5 and -1 for rewards or 3 and -7
// for clicks, must give an empty text.
TEST(AdEvents, TextFormsOfTheVocabulary) {
  const std::vector<std::pair<int, std::string>> rewards = {
      {0, "Ruby"}, {1, "Energy"}, {2, "Continue"}, {3, "MultiplyRewards"}, {4, "Custom"}, {5, ""}, {-1, ""}};
  for (const auto& [value, text] : rewards)
    EXPECT_EQ(AdHelper::ConvertTypeReward(static_cast<RewardType>(value)), text) << value;
  const std::vector<std::pair<int, std::string>> clicks = {
      {0, "Intertitial"}, {1, "RewardAds"}, {2, "NoRewardCallIntertitial"}, {3, ""}, {-7, ""}};
  for (const auto& [value, text] : clicks)
    EXPECT_EQ(AdHelper::ConvertTypeClick(static_cast<ClickShowAdsType>(value)), text) << value;
}

}  // namespace
