// The ironSource provider on the local ad network, driven through the real coordinator: set-up
// order and timing, the interstitial request state, banners, and whole ads a player sits through.
#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdHelper.h"
#include "ads/AdsIronSource.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/sdk/EngineAnalytics.h"
#include "platform/sdk/IronSourceAgent.h"
#include "services/GameInitialManager.h"
#include "services/UserPropertiesTracker.h"

namespace {

using hb::sdk::IronSource;
using hb::sdk::IronSourceAdUnits;
using hb::sdk::IronSourceAgent;
using hb::sdk::IronSourceEvents;
using Velvora::Utils::AdHelper;
using Velvora::Utils::ClickShowAdsType;
using Velvora::Utils::RewardType;

// The unit switches of the service settings.
struct Switches {
  bool banner = true;
  // True starts the rewarded video unit two seconds after set-up; false starts it during set-up.
  bool rewardLater = true;  // is_intertitial_reward_active
};

// The services object of a run: the bootstrap with its settings text, the tracker and the ad
// coordinator, on a fresh network that `script` prepares. Ends on the frame in which the bootstrap
// has initialised the coordinator.
struct IronSourceRun {
  // Declared before the engine, so it captures log lines from the engine's start and outlives it
  // on the way down.
  hb::LogCapture log;
  hb::Engine engine;
  // Plain pointers to objects that this struct does not own. The constructor fills all three or
  // throws.
  AdHelper* ads = nullptr;
  IronSourceAgent* agent = nullptr;
  AdsIronSource* provider = nullptr;
  int requestFailures = 0;
  // Its handler captures this, so a run must stay where it was built. As the last member it is
  // destroyed before the engine.
  hb::EventToken failureCount;

  // The script is applied before the service objects exist, because their first frames already
  // initialise the network. A setting such as failInit would come too late afterwards.
  explicit IronSourceRun(const std::function<void(hb::sdk::AdNetworkScript&)>& script = {}, Switches units = {}) {
    agent = &IronSource::Agent();
    if (script) script(agent->Script());
    hb::GameObject& services = hb::GameObject::Create("Services");
    services.AddComponent<GameInitialManager>().settingJson =
        std::string(R"({"ironsrc_android_key":"app-key","is_banner_active":)") + (units.banner ? "true" : "false") +
        R"(,"is_intertitial_reward_active":)" + (units.rewardLater ? "true" : "false") + "}";
    services.AddComponent<UserPropertiesTracker>();
    ads = &services.AddComponent<AdHelper>();
    // The bootstrap needs several frames, so this polls for up to 60, about one second. A provider
    // that is not there yet stays null through the cast and the loop goes on.
    for (int frame = 0; frame < 60 && provider == nullptr; ++frame) {
      engine.Frame();
      provider = dynamic_cast<AdsIronSource*>(ads->GetAdsProvider("IronSource"));
    }
    // ASSERT macros cannot be used in a constructor. An exception stops the test here, before it
    // uses a null provider.
    if (provider == nullptr) throw std::runtime_error("the bootstrap did not initialise the ad coordinator");
    failureCount = provider->OnInterstitialRequestFailed.Subscribe([this] { ++requestFailures; });
  }
  // Matches the whole recorded text, arguments included: a banner call counts only as
  // "loadBanner:BOTTOM:350x100", not as "loadBanner".
  int CallCount(const std::string& call) const {
    return static_cast<int>(std::count(agent->Calls().begin(), agent->Calls().end(), call));
  }
};

TEST(AdsIronSource, SetUpCallsTheSdkInOrderWithTheKeyFromTheSettings) {
  IronSourceRun run;
  EXPECT_TRUE(run.provider->Initialized());
  // The whole list is compared, so an extra call or a changed order fails too. The video unit is
  // absent because the default switches start it later.
  EXPECT_EQ(run.agent->Calls(), (std::vector<std::string>{"getAdvertiserId", "validateIntegration", "setUserId",
                                                          "init:interstitial", "init:banner"}));
  EXPECT_EQ(run.agent->AppKey(), "app-key");
  EXPECT_TRUE(run.agent->Config().ClientSideCallbacks());
  EXPECT_EQ(run.agent->UserId(), run.agent->Script().advertiserId);
  EXPECT_TRUE(run.log.Contains("Ads - Initializing IronSource:"));
  EXPECT_TRUE(run.log.Contains("Ads - IronSource Advertiser Id : " + run.agent->Script().advertiserId));
  EXPECT_FALSE(run.log.ContainsPart("app-key")) << "the application key is never logged";
  EXPECT_EQ(run.ads->RewardVideoProviderCount(), 1);
  EXPECT_THROW(run.provider->IsBannerReady(), std::logic_error);
  // Just past the one-second delay, so the preload has been asked for but has not yet finished.
  run.engine.RunFor(1.05);
  EXPECT_EQ(run.CallCount("loadInterstitial"), 1) << "an interstitial preloads one second after set-up";
}

struct UnitCase {
  const char* name;
  Switches units;
  std::vector<std::string> unitsAtSetUp;  // init calls during set-up
  // Whether the log must hold the line "Ads init notthing". The spelling has to match the logged
  // text.
  bool notthingLine;
  double rewardedUnitAfter;  // seconds after set-up; 0: during it
};

class AdsIronSourceUnits : public testing::TestWithParam<UnitCase> {};

TEST_P(AdsIronSourceUnits, SettingsChooseTheUnitsAndWhenTheVideoUnitStarts) {
  const UnitCase& k = GetParam();
  IronSourceRun run({}, k.units);
  std::vector<std::string> inits;
  for (const std::string& call : run.agent->Calls())
    if (call.starts_with("init:")) inits.push_back(call);
  EXPECT_EQ(inits, k.unitsAtSetUp);
  EXPECT_EQ(run.log.Contains("Ads init notthing"), k.notthingLine);
  auto& events = IronSourceEvents::Instance();
  if (k.rewardedUnitAfter > 0) {
    // For a unit due at 2 s this stops at 1.9 s, where it must still be off, and the later 0.15 s
    // reaches 2.05 s. A value of zero skips both waits, so the unit must be ready straight after
    // set-up.
    run.engine.RunFor(k.rewardedUnitAfter - 0.1);
    EXPECT_FALSE(run.agent->IsUnitInitialized(IronSourceAdUnits::REWARDED_VIDEO));
    // Counts every handler on the event, so a test helper that also subscribed to it would spoil
    // the numbers.
    EXPECT_EQ(events.onRewardedVideoAdOpenedEvent.HandlerCount(), 0u) << "its callbacks come with the unit";
    run.engine.RunFor(0.15);
  }
  EXPECT_TRUE(run.agent->IsUnitInitialized(IronSourceAdUnits::REWARDED_VIDEO));
  EXPECT_EQ(events.onRewardedVideoAdOpenedEvent.HandlerCount(), 1u);

  // A banner request reaches the network whether or not its unit was initialised.
  int bannerFailures = 0;
  // Goes through the coordinator, and the call count is checked before any frame runs, so the
  // request has to reach the network inside this call.
  run.ads->ShowBannerAds(RewardType::Ruby, AdsBannerPosition::BOTTOM, {}, [&] { ++bannerFailures; });
  EXPECT_EQ(run.CallCount("loadBanner:BOTTOM:350x100"), 1);
  run.engine.RunFor(0.6);
  EXPECT_EQ(run.agent->Banner() != nullptr, k.units.banner);
  // Without the banner unit the provider never listens to banner callbacks, so the network's
  // load failure reaches nobody.
  EXPECT_EQ(bannerFailures, 0);
}

// Interstitials start during set-up in each case. Turning rewardLater off adds
// "init:rewardedvideo" after the other units and removes the two-second wait.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsIronSourceUnits,
    testing::Values(UnitCase{"Defaults", {true, true}, {"init:interstitial", "init:banner"}, true, 2.0},
                    UnitCase{
                        "VideoAtOnceNoBanner", {false, false}, {"init:interstitial", "init:rewardedvideo"}, false, 0},
                    UnitCase{"BannerAndVideoAtOnce",
                             {true, false},
                             {"init:interstitial", "init:banner", "init:rewardedvideo"},
                             false,
                             0}),
    [](const testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

TEST(AdsIronSource, FailedSetUpStillReportsAndKeepsTheProviderOffTheLists) {
  // The coordinator still hands out the provider, or the constructor would have thrown. What the
  // failure changes is its initialised state and its place among the video providers.
  IronSourceRun run([](auto& s) { s.failInit = true; });
  EXPECT_FALSE(run.provider->Initialized());
  EXPECT_FALSE(run.ads->IsAdsProviderInitialized("IronSource"));
  EXPECT_EQ(run.ads->RewardVideoProviderCount(), 0);
  run.engine.RunFor(1.1);
  EXPECT_EQ(run.CallCount("loadInterstitial"), 1) << "the preload runs even after a failed set-up";
}

TEST(AdsIronSource, ShowRequestDuringALoadDoesNothingEvenIfTheLoadFails) {
  IronSourceRun run([](auto& s) { s.failNextLoads = 1; });
  run.engine.RunFor(1.05);  // the preload is under way
  ASSERT_TRUE(run.provider->RequestingInterstitial());
  // The provider drops this request and does not remember it: showingInterstitial stays false, so
  // the ad that loads later is kept ready and not shown.
  run.provider->ShowInterstitial();
  EXPECT_FALSE(run.provider->showingInterstitial);
  // The preload starts at 1 s and fails about half a second later. The retry then has until about
  // 3 s to finish, and the scripted failure is used up by then.
  run.engine.RunFor(2);  // fails once, reloads, loads
  EXPECT_EQ(run.requestFailures, 1);
  EXPECT_EQ(run.CallCount("loadInterstitial"), 2);
  EXPECT_EQ(run.CallCount("showInterstitial"), 0);
  EXPECT_EQ(run.agent->Overlay(), nullptr);
  EXPECT_TRUE(run.agent->isInterstitialReady());
}

TEST(AdsIronSource, ThreeFailedLoadsEndTheRequestAndTheNextShowStartsAfresh) {
  IronSourceRun run([](auto& s) {
    s.failNextLoads = 3;
    s.loadErrorCode = 606;
    s.loadErrorDescription = "scripted";
  });
  // Long enough for the preload at 1 s and three half-second loads. The exact count of three shows
  // that no fourth attempt follows.
  run.engine.RunFor(3);
  EXPECT_EQ(run.CallCount("loadInterstitial"), 3);
  EXPECT_EQ(run.requestFailures, 3);
  EXPECT_FALSE(run.provider->RequestingInterstitial());
  EXPECT_FALSE(run.provider->showingInterstitial);
  const auto lines = run.log.Lines(hb::LogType::Log);
  EXPECT_EQ(std::count(lines.begin(), lines.end(),
                       "Ads - IronSource interstitial not loaded, code: 606, description : scripted"),
            3);
  // The earlier request is over, so this call starts a load at once with the attempt count back at
  // zero. The three scripted failures are spent, so this load succeeds.
  run.provider->ShowInterstitial();
  EXPECT_EQ(run.CallCount("loadInterstitial"), 4);
  EXPECT_EQ(run.provider->InterstitialAttempts(), 0);
  EXPECT_TRUE(run.provider->showingInterstitial);
  run.engine.RunFor(0.6);
  EXPECT_NE(run.agent->Overlay(), nullptr) << "loaded, then shown because the request asked for it";
}

TEST(AdsIronSource, InterstitialPlayedThroughCallsSuccessAndPreloadsWithoutShowing) {
  IronSourceRun run;
  run.engine.RunFor(2);  // preloaded
  int watched = 0, failed = 0;
  run.ads->ShowInterstitial([&] { ++watched; }, [&] { ++failed; }, ClickShowAdsType::IntertitialAds);
  run.engine.Frame();
  auto* overlay = run.agent->Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_TRUE(run.log.Contains("Ads - OnInterstitialShowSuccess"));
  // Just past the three-second countdown; before that PressClose would return false.
  run.engine.RunFor(3.05);
  ASSERT_TRUE(overlay->PressClose());
  run.engine.Frame();
  EXPECT_EQ(watched, 1);
  // One load is the preload after set-up, and the second starts as soon as the ad closes.
  const int loadsAtClose = run.CallCount("loadInterstitial");
  EXPECT_EQ(loadsAtClose, 2);
  // The time-out chain ends after 12 s, so a timer left running after the show would report a
  // failure or open a second ad within this wait.
  run.engine.RunFor(15);  // longer than the whole time-out chain
  EXPECT_TRUE(run.agent->isInterstitialReady());
  EXPECT_EQ(run.agent->Overlay(), nullptr);
  EXPECT_EQ(run.CallCount("showInterstitial"), 1);
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(watched, 1);
}

TEST(AdsIronSource, NetworkThatNeverAnswersEndsInOneFailureAfterTheLastReshow) {
  IronSourceRun run([](auto& s) { s.neverAnswers = true; });
  run.engine.RunFor(2);  // the preload is still waiting
  int watched = 0, failed = 0;
  // The value -1 stands for "not called", so a missing failure cannot pass the time check below.
  double failedAt = -1;
  const double start = hb::Time::Now();
  run.ads->ShowInterstitial([&] { ++watched; },
                            [&] {
                              ++failed;
                              failedAt = hb::Time::Now() - start;
                            },
                            ClickShowAdsType::IntertitialAds);
  // The failure is due at 12 s, which leaves 8 s in which a second one would be noticed.
  run.engine.RunFor(20);
  EXPECT_EQ(failed, 1);
  EXPECT_NEAR(failedAt, 12.0, 2.0 / 60);
  EXPECT_EQ(watched, 0);
  EXPECT_EQ(run.CallCount("loadInterstitial"), 1) << "re-shows during a load are ignored by the provider";
  const auto events = hb::sdk::EngineAnalytics::Current().Record().Lines();
  // The analytics event is sent once for the whole request, not once for each re-show.
  EXPECT_EQ(
      std::count_if(events.begin(), events.end(), [](const auto& e) { return e["event"] == "fullads_fail_load"; }), 1);
}

TEST(AdsIronSource, RewardedVideoPlayedThroughRewardsOnce) {
  IronSourceRun run;
  run.engine.RunFor(3.1);  // video unit at 2 s, a video a second later
  ASSERT_TRUE(run.ads->RewardVideoAvailable());
  int watched = 0, failed = 0;
  run.ads->ShowRewardVideo(
      RewardType::Ruby, [&] { ++watched; }, [&] { ++failed; });
  // Covers the five-second video and the frames that deliver its callbacks. The reward is counted
  // while the overlay is still open, so it does not depend on the close.
  run.engine.RunFor(5.1);
  EXPECT_EQ(watched, 1) << "the reward comes at the end of the video";
  EXPECT_FALSE(run.ads->LoadingRewardVideo());
  ASSERT_NE(run.agent->Overlay(), nullptr);
  ASSERT_TRUE(run.agent->Overlay()->PressClose());
  // Gives the close callback and any leftover timer time to run, so a second reward or a late
  // time-out would be caught.
  run.engine.RunFor(4);
  EXPECT_EQ(watched, 1);
  EXPECT_EQ(failed, 0);
  EXPECT_FALSE(run.log.ContainsPart("Ads - Loading rewarded video time out"));
}

TEST(AdsIronSource, VideoClosedBeforeItsRewardStillRewardsOnce) {
  // The network sends no reward when the user closes a video early. The one counted below
  // therefore has to come from the game's side, after the close.
  IronSourceRun run([](auto& s) { s.userClosesVideoAfterSeconds = 1; });
  run.engine.RunFor(3.1);
  int watched = 0;
  run.ads->ShowRewardVideo(RewardType::Ruby, [&] { ++watched; }, {});
  // Runs past the full length of the video, so a second reward at its normal end would be counted
  // as well.
  run.engine.RunFor(8);
  EXPECT_EQ(watched, 1);
  // Confirms that the video was cut short, so the reward did not come by the normal route.
  EXPECT_FALSE(run.log.Contains("Ads - OnRewardedVideoAdEnded"));
}

struct BannerCase {
  const char* name;
  AdsBannerPosition position;
  const char* expectedCall;
};

class AdsIronSourceBanner : public testing::TestWithParam<BannerCase> {};

TEST_P(AdsIronSourceBanner, OnlyTopLoadsAtTheTop) {
  IronSourceRun run;
  // Calls the provider directly, without the coordinator. This happens before the one-second
  // preload, so the last recorded call is the banner load.
  run.provider->ShowbannerAds(AdsBannerSize(350, 100), GetParam().position);
  EXPECT_EQ(run.agent->Calls().back(), GetParam().expectedCall);
  run.engine.RunFor(0.6);
  ASSERT_NE(run.agent->Banner(), nullptr);
  EXPECT_TRUE(run.log.Contains("Ads - IronSource banner loaded"));
}

// The last two positions are made by casting numbers. They show that the provider tests for TOP
// and sends the other values tried here to the bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdsIronSourceBanner,
    testing::Values(BannerCase{"Top", AdsBannerPosition::TOP, "loadBanner:TOP:350x100"},
                    BannerCase{"Bottom", AdsBannerPosition::BOTTOM, "loadBanner:BOTTOM:350x100"},
                    BannerCase{"Zero", static_cast<AdsBannerPosition>(0), "loadBanner:BOTTOM:350x100"},
                    BannerCase{"Seven", static_cast<AdsBannerPosition>(7), "loadBanner:BOTTOM:350x100"}),
    [](const testing::TestParamInfo<BannerCase>& info) { return std::string(info.param.name); });

TEST(AdsIronSource, PauseAndResumeReachTheNetwork) {
  IronSourceRun run;
  // No frame runs before either check, so the pause state has to reach the network inside the call
  // itself.
  run.engine.NotifyApplicationPause(true);
  EXPECT_TRUE(run.agent->IsPaused());
  run.engine.NotifyApplicationPause(false);
  EXPECT_FALSE(run.agent->IsPaused());
}

}  // namespace
