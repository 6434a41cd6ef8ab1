// The cross-promotion coordinator and its plug-in provider against the desktop stand-in of the
// plug-in: what is sent to the plug-in, in which order, and how its reports complete requests.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include "crosspromo/IPManager.h"
#include "crosspromo/InHouseCrossPromotionAndroid.h"
#include "crosspromo/InHouseCrossPromotionHelper.h"
#include "platform/io/Log.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SystemInfo.h"
#include "platform/sdk/AdvertisingIdentifier.h"
#include "platform/sdk/HousePromotionPlugin.h"
#include "scenes/BootScene.h"
#include "support/TempDataFolder.h"

namespace {

using Velvora::CrossPromotion::InHouseCrossPromotionAndroid;
using Velvora::CrossPromotion::InHouseCrossPromotionHelper;
using Call = hb::sdk::HousePromotionPlugin::Call;

constexpr const char* kSecret = "android-secret-1234";

// Empty pieces between separators are kept, but nothing is added after a final separator: "a;;b;"
// gives "a", "" and "b".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, separator);) parts.push_back(part);
  return parts;
}

// Members are set up in the order they are declared, so the engine exists before the plug-in and
// the helper are fetched and is destroyed after the log capture. GoogleTest builds a new fixture
// for each test.
struct CrossPromotion : ::testing::Test {
  hb::Engine engine;
  hb::LogCapture log;
  hb::sdk::HousePromotionPlugin& plugin = hb::sdk::HousePromotionPlugin::Current();
  InHouseCrossPromotionHelper* helper = InHouseCrossPromotionHelper::Instance();

  CrossPromotion() { helper->SetKeys("ios-secret", kSecret); }

  // Initialising alone is not enough for the checks: the engine then runs for 1.5 s of its own
  // time, and the tests look at the plug-in's calls only after that.
  void BringUp() {
    helper->Initialize();
    engine.RunFor(1.5);
  }
  std::vector<std::string> Methods() const {
    std::vector<std::string> methods;
    for (const Call& call : plugin.Calls()) methods.push_back(call.method);
    return methods;
  }
};

TEST_F(CrossPromotion, ActivatesThePluginThenSetsItUpWithTheIdAndTheKey) {
  BringUp();
  const std::string id = hb::SystemInfo::DeviceUniqueIdentifier();
  ASSERT_EQ(Methods(), (std::vector<std::string>{"ActiveUnity", "SetAdsId", "InitialAds"}));
  EXPECT_EQ(plugin.Calls()[1], (Call{"SetAdsId", {id}}));
  EXPECT_EQ(plugin.Calls()[2], (Call{"InitialAds", {kSecret}}));

  // Twelve fields, each followed by ";", then two more.
  ASSERT_EQ(plugin.Calls()[0].args.size(), 1u);
  const std::string params = plugin.Calls()[0].args[0];
  // Twelve fields with a separator each, plus two more, make 14 separators. The string therefore
  // ends in three of them, and Split returns 14 pieces of which the last two are empty.
  ASSERT_TRUE(params.ends_with(";;;")) << params;
  std::vector<std::string> fields = Split(params, ';');
  ASSERT_EQ(fields.size(), 14u) << params;  // getline drops the last empty piece
  EXPECT_EQ(fields[0], id);
  EXPECT_EQ(fields[4], kSecret);
  EXPECT_EQ(fields[5], "True");
  EXPECT_EQ(fields[8], "Desktop");
  EXPECT_EQ(fields[10].find(' '), std::string::npos);
  in_addr address{};
  // inet_pton returns 1 only for a well-formed dotted IPv4 address, so an empty field or a host
  // name fails here.
  EXPECT_EQ(inet_pton(AF_INET, fields[11].c_str(), &address), 1) << fields[11];

  // The log shows the string with the key hidden, and the key nowhere.
  fields[4] = "***";
  std::string redacted;
  // Putting a separator after each piece rebuilds the original string exactly, since Split lost
  // nothing but the empty text after the last one.
  for (const std::string& field : fields) redacted += field + ";";
  EXPECT_TRUE(log.Contains("[CrossPromotion: ] params 2 " + redacted));
  for (const hb::LogEntry& entry : log.Entries()) EXPECT_EQ(entry.text.find(kSecret), std::string::npos) << entry.text;
  EXPECT_TRUE(helper->IsAdsProviderInitialized("Crosspromotion"));
}

TEST_F(CrossPromotion, AVideoThatEndsAndClosesCompletesOnceWithTrue) {
  BringUp();
  std::vector<bool> results;
  helper->ShowRewardVideoAds([&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(plugin.Calls().back(), (Call{"ShowRewardAds", {}}));
  // The result is expected while the overlay is still open, so the reward depends on the video
  // ending and not on the player closing it.
  engine.RunFor(5.5);  // the promotional video plays to its end: "videoads_end"
  EXPECT_EQ(results, std::vector<bool>{true});
  ASSERT_NE(plugin.Overlay(), nullptr);
  ASSERT_TRUE(plugin.Overlay()->PressClose());  // "videoads_close" finds nothing left to complete
  // Gives the close report time to arrive. A request that was not cleared at its first completion
  // would add a second result here.
  engine.RunFor(0.5);
  EXPECT_EQ(results, std::vector<bool>{true});
  EXPECT_EQ(plugin.Overlay(), nullptr);
}

TEST_F(CrossPromotion, AnErrorReportCompletesWithFalseAndWritesTheErrorLine) {
  BringUp();
  // Only one show is scripted to fail, so the second request below runs the normal course and
  // shows that an error does not block later ones.
  plugin.Script().failNextShows = 1;
  std::vector<bool> results;
  helper->ShowIntertitialAds([&](bool ok) { results.push_back(ok); });
  engine.RunFor(0.2);
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(log.Contains("ad request failed to load: fullads_error no promotion available"));

  // The next one shows, and its close completes it.
  helper->ShowIntertitialAds([&](bool ok) { results.push_back(ok); });
  engine.RunFor(3.2);
  ASSERT_NE(plugin.Overlay(), nullptr);
  EXPECT_TRUE(plugin.Overlay()->CloseAvailable());
  EXPECT_EQ(results, (std::vector<bool>{false, true}));  // "fullads_end" came with the countdown
}

TEST_F(CrossPromotion, ReportsWithoutAnOpenRequestAndRequestsWithoutAProviderAreHarmless) {
  // Nothing has been requested yet, so these reports have no callback to complete. The second one
  // has its keyword in the middle of other text, and neither may produce an error in the log.
  helper->LogEvent("fullads_close");
  helper->LogEvent("xx videoads_error yy");
  EXPECT_EQ(log.Count(hb::LogType::Error), 0);

  std::vector<bool> results;
  // The engine is not run before the check, so the refusal has to reach the callback within the
  // call itself. A caller waiting for an answer is not left hanging.
  helper->ShowIntertitialAds([&](bool ok) { results.push_back(ok); });  // before Initialize
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_TRUE(plugin.Calls().empty());
}

TEST_F(CrossPromotion, WithoutAnAdvertisingIdTheChannelStaysInactive) {
  // The bring-up still runs its full 1.5 s, so an empty call list cannot be explained by looking
  // too early.
  hb::sdk::AdvertisingIdentifier::Script().unavailable = true;
  BringUp();
  EXPECT_TRUE(plugin.Calls().empty());
  EXPECT_FALSE(log.ContainsPart("params 2"));
  EXPECT_FALSE(helper->IsAdsProviderInitialized("Crosspromotion"));
}

TEST_F(CrossPromotion, InitializeTwiceKeepsOneProviderButActivatesAgain) {
  BringUp();
  auto provider = helper->GetAdsProvider("Crosspromotion");
  BringUp();
  // The same provider object has to come back, while the three set-up calls appear a second time
  // in the same order.
  EXPECT_EQ(helper->GetAdsProvider("Crosspromotion"), provider);
  EXPECT_EQ(Methods(), (std::vector<std::string>{"ActiveUnity", "SetAdsId", "InitialAds", "ActiveUnity", "SetAdsId",
                                                 "InitialAds"}));
  // A completion for each wiring would put two values in this list.
  std::vector<bool> results;
  helper->ShowRewardVideoAds([&](bool ok) { results.push_back(ok); });
  engine.RunFor(5.5);
  EXPECT_EQ(results, std::vector<bool>{true});  // wired twice, still completed once
}

TEST(CrossPromotionProvider, ItsOwnReportsRaiseOnlyTheMatchingNotification) {
  hb::Engine engine;
  InHouseCrossPromotionAndroid provider;
  std::vector<std::string> raised;
  // The provider is used here without the coordinator. Each of the four notifications writes its
  // own word, so a report that raises the wrong one, or more than one, shows in the list.
  auto t1 = provider.OnRewardedVideoAdEnded.Subscribe([&] { raised.push_back("ended"); });
  auto t2 = provider.OnRewardVideoClosed.Subscribe([&] { raised.push_back("video closed"); });
  auto t3 = provider.OnInterstitialEnd.Subscribe([&] { raised.push_back("end"); });
  auto t4 = provider.OnInterstitialClosed.Subscribe([&] { raised.push_back("closed"); });
  // The banner and error reports expect an empty list, as neither may raise any of these four
  // notifications.
  const std::vector<std::pair<std::string, std::vector<std::string>>> cases = {
      {"videoads_end", {"ended"}}, {"videoads_close", {"video closed"}},
      {"fullads_end", {"end"}},    {"fullads_close", {"closed"}},
      {"bannerads_show", {}},      {"videoads_error x", {}},
  };
  for (const auto& [report, expected] : cases) {
    raised.clear();
    provider.LogEvent(report);
    EXPECT_EQ(raised, expected) << report;
  }
}

// The calls reach the plug-in even though nothing was set up. Asking for an interstitial does not
// make the provider report one as ready.
TEST(CrossPromotionProvider, ShowRequestsCallThePluginWithoutArgumentsBeforeSetUp) {
  hb::Engine engine;
  InHouseCrossPromotionAndroid provider;
  provider.ShowBanner();
  provider.ShowInterstitial();
  auto& plugin = hb::sdk::HousePromotionPlugin::Current();
  EXPECT_EQ(plugin.Calls(), (std::vector<Call>{{"ShowBannerAds", {}}, {"ShowIntertitialAds", {}}}));
  EXPECT_FALSE(provider.IsInterstitialReady());
}

// The key is the fifth field. An empty key stays empty instead of turning into asterisks, and a
// text with too few fields to hold a key comes back unchanged.
TEST(CrossPromotionParams, OnlyTheKeyFieldIsHidden) {
  using H = InHouseCrossPromotionHelper;
  EXPECT_EQ(H::RedactParams("id;bundle;1.0;Game;secret;True;;;"), "id;bundle;1.0;Game;***;True;;;");
  EXPECT_EQ(H::RedactParams("id;bundle;1.0;Game;;True;;;"), "id;bundle;1.0;Game;;True;;;");
  EXPECT_EQ(H::RedactParams("short;text"), "short;text");
}

TEST(IPManager, ResolvesThisMachinesHostNameToADottedAddress) {
  const std::string address = Velvora::CrossPromotion::IPManager::GetLocalIPAddress();
  in_addr parsed{};
  EXPECT_EQ(inet_pton(AF_INET, address.c_str(), &parsed), 1) << address;
}

// The switch is a key of the settings file; missing, it is off.
TEST(CrossPromotionAtBoot, TheServicesObjectBringsTheChannelUpOnlyWhenTheSettingsSwitchItOn) {
  struct Case {
    const char* settings;
    bool on;
  };
  // An empty settings object stands for the missing key and has to behave like an explicit false.
  for (const Case& k : {Case{R"({"enable_cross_promotion":false})", false}, Case{"{}", false},
                        Case{R"({"enable_cross_promotion":true})", true}}) {
    SCOPED_TRACE(k.settings);
    const bool on = k.on;
    hb::test::TempDataFolder data;
    const std::filesystem::path settings = data.Path() / "BuildSetting.json";
    // The temporary stream is closed at the end of this statement, so the settings are completely
    // written before the boot scene is loaded.
    std::ofstream(settings) << k.settings;
    // Each case gets its own engine. It is declared after the data folder and so is destroyed
    // before it. The settings path has to be in place before the scene is loaded.
    hb::Engine engine({.persistentDataPath = data.Str()});
    engine.Facility<hb::scenes::BootOptions>().settingsFile = settings.string();
    engine.Scenes().AddToBuild("Boot", hb::scenes::BuildServices);
    engine.LoadScene("Boot");
    engine.RunFor(1.5);
    auto& plugin = hb::sdk::HousePromotionPlugin::Current();
    // Three calls are the complete set-up sequence: activation, the id and the key. With the
    // switch off not even the first may happen.
    EXPECT_EQ(plugin.Calls().size(), on ? 3u : 0u);
    if (!on) continue;
    // Reports reach the coordinator on the services object.
    std::vector<bool> results;
    InHouseCrossPromotionHelper::Instance()->ShowIntertitialAds([&](bool ok) { results.push_back(ok); });
    engine.RunFor(3.2);
    EXPECT_EQ(results, std::vector<bool>{true});
    // The coordinator has to be the one on the services object; an instance created elsewhere on
    // demand would have a different owner name.
    EXPECT_EQ(InHouseCrossPromotionHelper::Instance()->GetGameObject().Name(), hb::scenes::kServicesObjectName);
  }
}

}  // namespace
