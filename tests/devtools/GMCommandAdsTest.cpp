// GMCommand's ad commands on the local ad network, through the real bootstrap, coordinator and
// ironSource provider: the texts come back at once, the outcomes arrive later as log lines.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ads/AdHelper.h"
#include "devtools/DeveloperConsole.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/sdk/IronSourceAgent.h"
#include "services/GameInitialManager.h"
#include "services/UserPropertiesTracker.h"

namespace {

using hb::sdk::IronSource;
using hb::sdk::IronSourceAgent;
using Velvora::Utils::AdHelper;
using Lines = std::vector<std::string>;

// The services object with its settings on a fresh network that `script` prepares, run until the
// bootstrap has initialised the coordinator (or only its first frame, without `startAds`).
struct ConsoleRun {
  // Declared first, so it captures from before the engine is built until after it is destroyed.
  hb::LogCapture log;
  hb::Engine engine;
  // Both pointers are borrowed: the agent comes from IronSource::Agent() and the coordinator is a
  // component of the services object. Neither is deleted here, and they are not to be used once
  // this run has ended.
  IronSourceAgent* agent = nullptr;
  AdHelper* ads = nullptr;
  hb::devtools::DeveloperConsole console;

  explicit ConsoleRun(const std::function<void(hb::sdk::AdNetworkScript&)>& script = {}, bool startAds = true) {
    agent = &IronSource::Agent();
    // The network is scripted before the services exist, so even the first ad requests meet the
    // conditions the test wants.
    if (script) script(agent->Script());
    hb::GameObject& services = hb::GameObject::Create("Services");
    services.AddComponent<GameInitialManager>().settingJson = R"({"ironsrc_android_key":"app-key"})";
    services.AddComponent<UserPropertiesTracker>();
    ads = &services.AddComponent<AdHelper>();
    engine.Frame();
    // Stops after one frame, before the bootstrap has initialised the coordinator, so a test can
    // do that through the console.
    if (!startAds) return;
    // A null provider means the coordinator is not initialised yet. The wait is limited to 60
    // frames, so a failed start ends the test instead of hanging it.
    for (int frame = 0; frame < 60 && ads->GetAdsProvider("IronSource") == nullptr; ++frame) engine.Frame();
    // A constructor cannot use the ASSERT macros, which return from the function, so it throws and
    // GoogleTest reports the test as failed.
    if (ads->GetAdsProvider("IronSource") == nullptr)
      throw std::runtime_error("the ad coordinator was not initialised");
  }
  Lines GmToolLines() const {
    Lines lines;
    // Keeps only the outcome lines that the console's ad commands log; the coordinator and
    // provider write to the same log.
    for (const auto& entry : log.Entries())
      if (entry.text.starts_with("GMTool:")) lines.push_back(entry.text);
    return lines;
  }
};

TEST(GMCommandAds, WatchedRewardedVideoLogsTheRewardAfterTheTextCameBack) {
  ConsoleRun run;
  run.engine.RunFor(3.5);  // the video unit starts after set-up and loads a video
  ASSERT_TRUE(run.agent->isRewardedVideoAvailable());
  EXPECT_EQ(run.console.Execute("adsreward").text, "Call Open Ads reward");
  EXPECT_EQ(run.GmToolLines(), Lines{}) << "the outcome is not known yet";
  // The overlay is there only after a frame has run, not directly after the command.
  run.engine.Frame();
  auto* video = run.agent->Overlay();
  ASSERT_NE(video, nullptr);
  // The video can be closed with its reward once its countdown is over; the extra 0.1 s keeps
  // rounding of the frame times from leaving it just short.
  run.engine.RunFor(run.agent->Script().rewardedCountdownSeconds + 0.1);
  ASSERT_TRUE(video->PressClose());
  run.engine.RunFor(1);
  EXPECT_EQ(run.GmToolLines(), Lines{"GMTool: on watched ad reward"});
}

TEST(GMCommandAds, RewardedVideoThatCannotBeShownLogsTheFailure) {
  // With no fill the network has no ad to give, so neither the video nor the interstitial used as
  // its fallback can be shown.
  ConsoleRun run([](auto& s) { s.noFill = true; });
  run.engine.RunFor(3.5);
  EXPECT_EQ(run.console.Execute("AdsReward").text, "Call Open Ads reward");
  run.engine.RunFor(20);  // the fallback interstitial's whole time-out chain
  const Lines lines = run.GmToolLines();
  ASSERT_FALSE(lines.empty());
  // The failure may be logged more than once, so the test asks for at least one line and for no
  // other text, not for an exact count.
  for (const std::string& line : lines) EXPECT_EQ(line, "GMTool: on failed watch video reward");
}

TEST(GMCommandAds, InterstitialPassesNoActionsSoItsCloseLogsNothing) {
  ConsoleRun run;
  run.engine.RunFor(2);  // preloaded
  EXPECT_EQ(run.console.Execute("adsfull").text, "Call Open Ads Full");
  run.engine.Frame();
  auto* interstitial = run.agent->Overlay();
  ASSERT_NE(interstitial, nullptr);
  run.engine.RunFor(run.agent->Script().interstitialCountdownSeconds + 0.1);
  ASSERT_TRUE(interstitial->PressClose());
  run.engine.RunFor(15);
  // Proves that the close was really handled. Without this check, the empty list below would also
  // pass if the interstitial had never closed.
  EXPECT_TRUE(run.log.Contains("Ads - OnInterstitialClosed"));
  EXPECT_EQ(run.GmToolLines(), Lines{});
}

TEST(GMCommandAds, BannerAtTheBottomOrItsFailureLine) {
  {
    // Each run has its own block, so the first engine and its log capture are gone before the
    // second pair is made.
    ConsoleRun run;
    EXPECT_EQ(run.console.Execute("adsbanner").text, "Call Open Ads Banner");
    run.engine.RunFor(1);
    EXPECT_NE(run.agent->Banner(), nullptr);
    EXPECT_EQ(run.GmToolLines(), Lines{}) << "this network never reports a banner as watched";
  }
  {
    ConsoleRun run([](auto& s) { s.noFill = true; });
    EXPECT_EQ(run.console.Execute("adsbanner").text, "Call Open Ads Banner");
    run.engine.RunFor(1);
    // The command gives the same text as in the run above, so only the missing banner and the log
    // line show that it failed.
    EXPECT_EQ(run.agent->Banner(), nullptr);
    EXPECT_EQ(run.GmToolLines(), Lines{"GMTool: on show banner ads fail"});
  }
}

TEST(GMCommandAds, InitAdsStartsTheCoordinatorWithTheSettingsKey) {
  ConsoleRun run({}, /*startAds=*/false);
  ASSERT_EQ(run.ads->GetAdsProvider("IronSource"), nullptr) << "before the bootstrap's own start-up";
  EXPECT_EQ(run.console.Execute("initads").text, "Call Open Ads initialized");
  // The provider exists as soon as the command returns, with no frame in between, while the key is
  // checked on the agent only after half a second.
  EXPECT_NE(run.ads->GetAdsProvider("IronSource"), nullptr);
  run.engine.RunFor(0.5);
  EXPECT_EQ(run.agent->AppKey(), "app-key");
}

TEST(GMCommandAds, InitAdsWithoutSettingsSaysSoAndStartsNothing) {
  hb::Engine engine;
  // This services object has the coordinator but no GameInitialManager, so there are no settings
  // to take a key from. The command must say so and leave the provider null.
  hb::GameObject& services = hb::GameObject::Create("Services");
  auto& ads = services.AddComponent<AdHelper>();
  engine.Frame();
  hb::devtools::DeveloperConsole console;
  EXPECT_EQ(console.Execute("initads").text, "Cannot initialize ads: no service settings were read");
  EXPECT_EQ(ads.GetAdsProvider("IronSource"), nullptr);
}

}  // namespace
