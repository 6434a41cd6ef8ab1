// The local ad network on its own: what a player meets by default, and each scripted failure.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/io/Text.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Time.h"
#include "platform/sdk/IronSourceAgent.h"

namespace {

using hb::Engine;
using hb::ToText;
using namespace hb::sdk;

// Every callback of the network as "name[:detail]@frame-time", in arrival order.
class Journal {
 public:
  // The handlers capture this, so a journal has to stay where it was built. Build it before the
  // calls under test, as events sent earlier are not recorded.
  explicit Journal(IronSourceEvents& e) {
    Note(e.onInterstitialAdReadyEvent, "ready");
    Note(e.onInterstitialAdLoadFailedEvent, "loadFailed");
    Note(e.onInterstitialAdOpenedEvent, "opened");
    Note(e.onInterstitialAdShowSucceededEvent, "shown");
    Note(e.onInterstitialAdShowFailedEvent, "showFailed");
    Note(e.onInterstitialAdClickedEvent, "clicked");
    Note(e.onInterstitialAdClosedEvent, "closed");
    Note(e.onRewardedVideoAdOpenedEvent, "videoOpened");
    Note(e.onRewardedVideoAdStartedEvent, "videoStarted");
    Note(e.onRewardedVideoAdEndedEvent, "videoEnded");
    Note(e.onRewardedVideoAdClosedEvent, "videoClosed");
    Note(e.onRewardedVideoAdShowFailedEvent, "videoShowFailed");
    // These two events carry payloads that neither Note overload accepts. True gives
    // "available:True", and a reward of 1 gives "rewarded:1 Virtual Item".
    tokens_.push_back(e.onRewardedVideoAvailabilityChangedEvent.Subscribe(
        [this](bool available) { Add("available:" + ToText(available)); }));
    tokens_.push_back(e.onRewardedVideoAdRewardedEvent.Subscribe([this](const IronSourcePlacement& placement) {
      Add("rewarded:" + ToText(placement.getRewardAmount()) + " " + placement.getRewardName());
    }));
    Note(e.onBannerAdLoadedEvent, "bannerLoaded");
    Note(e.onBannerAdLoadFailedEvent, "bannerLoadFailed");
  }
  // Runs in step with times: Add appends to both, so times[i] belongs to entries[i].
  std::vector<std::string> entries;  // names with details
  std::vector<double> times;         // game time of each entry

  // Drops what was recorded but keeps the subscriptions, so a test can check the show phase apart
  // from the load phase.
  void Clear() {
    entries.clear();
    times.clear();
  }

 private:
  void Note(hb::Event<>& event, const std::string& name) {
    tokens_.push_back(event.Subscribe([this, name] { Add(name); }));
  }
  // Chosen by the event's type. The code goes into the entry, so a failure with code 509 reads
  // "loadFailed:509"; the description is not recorded.
  void Note(hb::Event<IronSourceError>& event, const std::string& name) {
    tokens_.push_back(
        event.Subscribe([this, name](const IronSourceError& error) { Add(name + ":" + ToText(error.getCode())); }));
  }
  void Add(std::string entry) {
    entries.push_back(std::move(entry));
    times.push_back(hb::Time::Now());
  }
  // Declared after the vectors that the handlers write to, so the tokens are destroyed before
  // them.
  std::vector<hb::EventToken> tokens_;
};

TEST(AdNetwork, InterstitialLoadsThenShowsACountdownBeforeItsCloseButton) {
  Engine engine;
  IronSourceAgent& agent = IronSource::Agent();
  Journal journal(agent.Events());
  agent.init("key", {IronSourceAdUnits::INTERSTITIAL});
  agent.loadInterstitial();
  // The load takes half a second. 0.45 s falls just short of it, and the further 0.1 s brings the
  // total to 0.55 s, just past it.
  engine.RunFor(0.45);
  EXPECT_FALSE(agent.isInterstitialReady());
  engine.RunFor(0.1);
  ASSERT_EQ(journal.entries, std::vector<std::string>{"ready"});
  // Callbacks arrive on frames, so the time may be off by one frame of 1/60 s. The load was asked
  // for at game time zero, so 0.5 needs no start time taken off.
  EXPECT_NEAR(journal.times[0], 0.5, 1.0 / 60 + 1e-6);
  EXPECT_TRUE(agent.isInterstitialReady());

  journal.Clear();
  agent.showInterstitial();
  EXPECT_TRUE(journal.entries.empty()) << "callbacks never arrive inside the SDK call";
  engine.Frame();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"opened", "shown"}));
  AdOverlay* overlay = agent.Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->Kind(), AdOverlayKind::Interstitial);
  // The label shows the remaining seconds rounded up: 3 at the start, then 2 with about 1.5 s
  // left. After about 3.05 s it is empty and the close button works.
  EXPECT_EQ(overlay->CountdownLabel(), "3");
  EXPECT_FALSE(overlay->PressClose());
  engine.RunFor(1.5);
  EXPECT_EQ(overlay->CountdownLabel(), "2");
  EXPECT_FALSE(overlay->CloseAvailable());
  engine.RunFor(1.55);
  EXPECT_TRUE(overlay->CloseAvailable());
  EXPECT_EQ(overlay->CountdownLabel(), "");
  EXPECT_FALSE(agent.isInterstitialReady()) << "a shown interstitial is used up";

  // The overlay goes at once, but "closed" waits for the next frame like every other callback
  // here.
  EXPECT_TRUE(overlay->PressClose());
  EXPECT_EQ(agent.Overlay(), nullptr);
  engine.Frame();
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"opened", "shown", "closed"}));
}

TEST(AdNetwork, RewardedVideoBecomesAvailablePlaysAndRewardsAtItsEnd) {
  Engine engine;
  IronSourceAgent& agent = IronSource::Agent();
  Journal journal(agent.Events());
  agent.init("key", {IronSourceAdUnits::REWARDED_VIDEO});
  EXPECT_FALSE(agent.isRewardedVideoAvailable());
  // Nothing asks for a video: init alone starts the load, which takes one second.
  engine.RunFor(1.05);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"available:True"});
  ASSERT_TRUE(agent.isRewardedVideoAvailable());

  journal.Clear();
  agent.showRewardedVideo();
  engine.Frame();
  // Showing uses up the loaded video, so the loss of availability is reported before the video
  // opens.
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"available:False", "videoOpened", "videoStarted"}));
  AdOverlay* overlay = agent.Overlay();
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->Kind(), AdOverlayKind::RewardedVideo);
  EXPECT_EQ(overlay->CountdownLabel(), "5");
  // One frame plus 4.9 s stays under the five-second video. The next 0.2 s crosses its end, and
  // only then do "videoEnded" and the reward arrive, in that order.
  engine.RunFor(4.9);
  EXPECT_EQ(journal.entries.size(), 3u) << "no reward before the end of the video";
  EXPECT_FALSE(overlay->CloseAvailable());
  engine.RunFor(0.2);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"available:False", "videoOpened", "videoStarted", "videoEnded",
                                                       "rewarded:1 Virtual Item"}));
  ASSERT_TRUE(overlay->PressClose());
  // Leaves room for the close callback and the one-second load of the next video. The earlier
  // entries are still in the journal, so only the last two are compared.
  engine.RunFor(1.1);
  EXPECT_EQ(journal.entries.back(), "available:True") << "the next video loads after a close";
  EXPECT_EQ(journal.entries[journal.entries.size() - 2], "videoClosed");
}

TEST(AdNetwork, UserWhoClosesTheVideoEarlyGetsNoReward) {
  Engine engine;
  IronSourceAgent& agent = IronSource::Agent();
  // Script() gives access to the network's own settings, so this changes them in place, before
  // init starts any load.
  agent.Script().userClosesVideoAfterSeconds = 2;
  Journal journal(agent.Events());
  agent.init("key", {IronSourceAdUnits::REWARDED_VIDEO});
  engine.RunFor(1.1);
  journal.Clear();
  agent.showRewardedVideo();
  // Longer than the whole five-second video, so a reward sent at its normal end would still show
  // up in the list.
  engine.RunFor(6);
  ASSERT_EQ(journal.entries, (std::vector<std::string>{"available:False", "videoOpened", "videoStarted", "videoClosed",
                                                       "available:True"}));
  // Entry 1 is "videoOpened" and entry 3 is "videoClosed". Each can land up to a frame late, hence
  // the two frames of tolerance.
  EXPECT_NEAR(journal.times[3] - journal.times[1], 2.0, 2.0 / 60 + 1e-6);
}

struct ScriptCase {
  const char* name;
  std::function<void(AdNetworkScript&)> script;
  std::vector<std::string> expected;  // callbacks within 2 s of load, then within 1 s of a show
};

class AdNetworkScripted : public testing::TestWithParam<ScriptCase> {};

TEST_P(AdNetworkScripted, InterstitialLoadThenShow) {
  const ScriptCase& c = GetParam();
  Engine engine;
  IronSourceAgent& agent = IronSource::Agent();
  c.script(agent.Script());
  Journal journal(agent.Events());
  agent.init("key", {IronSourceAdUnits::INTERSTITIAL});
  agent.loadInterstitial();
  engine.RunFor(2);
  // When the first load worked, this one simply reports again, which is why the default case
  // expects "ready" twice.
  agent.loadInterstitial();  // a second load after a failure
  engine.RunFor(2);
  agent.showInterstitial();
  engine.RunFor(1);
  EXPECT_EQ(journal.entries, c.expected);
  // An overlay may exist only when the last callback was "shown". The empty check comes first
  // because back() on an empty vector is undefined, and the NeverAnswers case expects nothing.
  EXPECT_EQ(agent.Overlay() != nullptr, !c.expected.empty() && c.expected.back() == "shown");
}

// With noFill both loads fail with 509, and the show then fails with 524 because no ad is loaded.
// ShowFails leaves the loads alone and fails with 520 instead. NeverAnswers silences even the show
// of an ad that is not loaded.
INSTANTIATE_TEST_SUITE_P(
    Cases, AdNetworkScripted,
    testing::Values(
        ScriptCase{"Default", [](AdNetworkScript&) {}, {"ready", "ready", "opened", "shown"}},
        ScriptCase{"NoFill",
                   [](AdNetworkScript& s) { s.noFill = true; },
                   {"loadFailed:509", "loadFailed:509", "showFailed:524"}},
        ScriptCase{"OneLoadFailsWithItsCode",
                   [](AdNetworkScript& s) {
                     // Only the first of the two loads fails, so the second gives "ready" and the
                     // show goes through.
                     s.failNextLoads = 1;
                     s.loadErrorCode = 777;
                   },
                   {"loadFailed:777", "ready", "opened", "shown"}},
        ScriptCase{"ShowFails", [](AdNetworkScript& s) { s.failNextShows = 1; }, {"ready", "ready", "showFailed:520"}},
        ScriptCase{"NeverAnswers", [](AdNetworkScript& s) { s.neverAnswers = true; }, {}}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return std::string(info.param.name); });

// Random failures for long runs: a seed gives the same run again, about the chosen share of loads
// and shows fail, and only ads that reached the screen are counted as shown.
TEST(AdNetwork, RandomFailuresFollowTheirSeedAndChance) {
  // Plays 200 rounds on a fresh engine and returns one letter for each: L for a failed load, F for
  // a failed show, S for an ad on screen. Comparing two such strings compares whole runs.
  auto run = [](std::uint32_t seed, int* shownCount) {
    Engine engine;
    IronSourceAgent& agent = IronSource::Agent();
    AdNetworkScript script;
    // With no load time and a 0.01 s countdown, each wait of 0.05 s, about three frames, is enough
    // for the load or for the close button.
    script.interstitialLoadSeconds = 0;
    script.interstitialCountdownSeconds = 0.01f;
    script.failureChance = 0.3f;
    script.failureSeed = seed;
    agent.SetScript(script);
    Journal journal(agent.Events());
    agent.init("key", {IronSourceAdUnits::INTERSTITIAL});
    std::string outcomes;
    for (int i = 0; i < 200; ++i) {
      agent.loadInterstitial();
      engine.RunFor(0.05);
      // The load has had time to finish, so not being ready means it failed. The round ends
      // without a show, which keeps L and F apart.
      if (!agent.isInterstitialReady()) {
        outcomes += 'L';
        continue;
      }
      agent.showInterstitial();
      engine.RunFor(0.05);
      if (AdOverlay* overlay = agent.Overlay()) {
        outcomes += 'S';
        engine.Frame();
        // The ad has to be closed before the next round, since an overlay left on screen would
        // make a failed show there look like an S. EXPECT is used because ASSERT macros need a
        // function that returns void.
        EXPECT_TRUE(overlay->PressClose());
        engine.Frame();
      } else {
        outcomes += 'F';
      }
    }
    *shownCount = agent.InterstitialsShown();
    // The network's own counter has to agree with the callbacks that arrived, so failed shows must
    // not raise it.
    EXPECT_EQ(static_cast<int>(std::count(journal.entries.begin(), journal.entries.end(), "shown")), *shownCount);
    return outcomes;
  };
  int shown = 0, shownAgain = 0, shownOther = 0;
  const std::string first = run(7, &shown);
  EXPECT_EQ(run(7, &shownAgain), first);
  EXPECT_NE(run(8, &shownOther), first);
  EXPECT_EQ(shown, static_cast<int>(std::count(first.begin(), first.end(), 'S')));
  // 200 loads at 0.3 fail about 60 times, and about 0.3 of the shows that follow.
  const auto loadFailures = std::count(first.begin(), first.end(), 'L');
  // About 140 of the 200 loads succeed, and 0.3 of those shows is 42 failures.
  const auto showFailures = std::count(first.begin(), first.end(), 'F');
  // The bounds are wide, roughly four standard deviations around 60 and 42, so they test the
  // chance and not one exact sequence.
  EXPECT_GT(loadFailures, 35);
  EXPECT_LT(loadFailures, 85);
  EXPECT_GT(showFailures, 20);
  EXPECT_LT(showFailures, 65);
}

TEST(AdNetwork, UnitsThatWereNeverInitialisedFailTheirLoads) {
  Engine engine;
  IronSourceAgent& agent = IronSource::Agent();
  Journal journal(agent.Events());
  // No init has run, so both requests are answered with code 508, each through the failure event
  // of its own unit.
  agent.loadInterstitial();
  agent.loadBanner(IronSourceBannerSize(350, 100), IronSourceBannerPosition::TOP);
  engine.RunFor(1);
  EXPECT_EQ(journal.entries, (std::vector<std::string>{"loadFailed:508", "bannerLoadFailed:508"}));
  EXPECT_EQ(agent.Banner(), nullptr);
}

TEST(AdNetwork, BannerIsAStripAtTheChosenEdgeThatHidesAndGoes) {
  Engine engine;
  IronSourceAgent& agent = IronSource::Agent();
  Journal journal(agent.Events());
  agent.init("key", {IronSourceAdUnits::BANNER});
  agent.loadBanner(IronSourceBannerSize(350, 100), IronSourceBannerPosition::BOTTOM, "Menu");
  engine.RunFor(0.6);
  EXPECT_EQ(journal.entries, std::vector<std::string>{"bannerLoaded"});
  AdBanner* banner = agent.Banner();
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(banner->Position(), IronSourceBannerPosition::BOTTOM);
  EXPECT_EQ(banner->Width(), 350);
  EXPECT_EQ(banner->Height(), 100);
  EXPECT_EQ(banner->PlacementName(), "Menu");
  EXPECT_TRUE(agent.BannerVisible());

  // The old banner is still up here. The checks below ask the agent for the banner again because
  // the earlier pointer belongs to the one being replaced.
  agent.loadBanner(IronSourceBannerSize(320, 50), IronSourceBannerPosition::TOP);
  engine.RunFor(0.6);
  ASSERT_NE(agent.Banner(), nullptr);
  EXPECT_EQ(agent.Banner()->Position(), IronSourceBannerPosition::TOP) << "a new banner replaces the old one";
  // One child under the agent's object means that the replaced banner did not stay behind in the
  // scene.
  EXPECT_EQ(agent.GetGameObject().ChildCount(), 1);

  agent.hideBanner();
  EXPECT_FALSE(agent.BannerVisible());
  agent.destroyBanner();
  // Visibility changes inside the hide call, but removal is checked only after a frame has run.
  engine.Frame();
  EXPECT_EQ(agent.Banner(), nullptr);
  EXPECT_EQ(agent.GetGameObject().ChildCount(), 0);
}

TEST(AdNetwork, ScriptComesFromTheDataFolderAndEachEngineHasItsOwnNetwork) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "hb_ad_network_script";
  std::filesystem::create_directories(dir);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before the engine below starts.
  std::ofstream(dir / "ad_network.json") << R"({"noFill": true, "interstitialLoadSeconds": 2})";
  {
    // The block ends this engine before the next one is made. The script is already filled in when
    // the test first reads it.
    Engine engine({.persistentDataPath = dir.string()});
    IronSourceAgent& agent = IronSource::Agent();
    EXPECT_TRUE(agent.Script().noFill);
    EXPECT_FLOAT_EQ(agent.Script().interstitialLoadSeconds, 2.0f);
    agent.init("key", {IronSourceAdUnits::INTERSTITIAL});
  }
  std::filesystem::remove_all(dir);
  Engine engine;
  // Asked for again because the agent belongs to the engine. Neither the script from the folder
  // nor the unit initialised above may carry over.
  IronSourceAgent& agent = IronSource::Agent();
  EXPECT_FALSE(agent.Script().noFill);
  EXPECT_FALSE(agent.IsUnitInitialized(IronSourceAdUnits::INTERSTITIAL));
}

}  // namespace
