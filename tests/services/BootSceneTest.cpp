// The bootstrap: its start-up order, its error path, the remote-configuration log line, and a
// headless run of the boot scene that leaves the expected lines in the three analytics files.
#include "ServiceTestSupport.h"
#include "platform/scene/Application.h"
#include "platform/scene/GameObject.h"
#include "platform/sdk/AppsFlyerSdk.h"
#include "platform/sdk/EngineAnalytics.h"
#include "scenes/BootScene.h"
#include "scenes/GameScenes.h"
#include "services/AnalyticService.h"
#include "services/AppsFlyerService.h"
#include "services/FirebaseManager.h"
#include "services/GameEvent.h"
#include "services/GameInitialManager.h"
#include "services/IAPService.h"
#include "services/UserPropertiesTracker.h"

namespace {

using namespace hb::test;

// Boots the real scene list on the shipped assets, waits for the remote configuration to answer,
// sends one song event, and then shuts the engine down and reads back what it wrote. Data goes
// from the build's streaming assets through the services into JSON-lines files in a temporary
// folder. The last part takes the keys from the shipped settings and searches every captured log
// entry and recorded line for them.
const std::string kShippedAssets = std::string(HB_BUILD_DIR) + "/assets/StreamingAssets";

// Does without the ServiceTest fixture, whose engine points at an asset folder inside its
// temporary data, while this run needs the shipped assets.
TEST(BootScene, HeadlessRunLeavesTheExpectedAnalyticsLinesAndNoKeys) {
  // Declared ahead of the engine's block, so the folder and the files in it are still there once
  // the engine has gone.
  TempDir folder;
  hb::LogCapture log;
  {
    // The engine lives only in this inner block, so it has shut down before its analytics files
    // are read.
    hb::Engine engine({.streamingAssetsPath = kShippedAssets, .persistentDataPath = folder.Path().string()});
    hb::scenes::RegisterAll(engine.Scenes());
    ASSERT_TRUE(engine.LoadScene(0));
    // The fetch is answered from a worker thread after real time has passed, so frames are pumped
    // until the line appears instead of for a fixed span.
    ASSERT_TRUE(PumpUntil(engine, [&] { return log.ContainsPart("Get Remote Config ==>"); }));
    engine.RunFor(2.0);
    EXPECT_EQ(engine.ActiveScene().Name(), "Menu");  // the boot scene moves on after 0.5 s; the services stay
    EXPECT_TRUE(log.Contains("GameInitialManager->Finish Initilal all third party services"));
    // The first three values come from the served configuration; with nothing served they would
    // read "default value,1,2". The last one is the same text in both cases.
    EXPECT_TRUE(log.Contains("Get Remote Config ==>served by the local remote configuration,5,30,not setup variable"));
    // Sent from the Menu scene, which shows that the services outlived the boot scene that made
    // them.
    GameEvent::Instance()->SongStart("Ode to Joy", "0", "Free");
  }
  auto firebase = ReadJsonLines(folder.Path() / "analytics" / "firebase.jsonl");
  auto engine = ReadJsonLines(folder.Path() / "analytics" / "engine.jsonl");
  auto appsFlyer = ReadJsonLines(folder.Path() / "analytics" / "appsflyer.jsonl");
  ASSERT_FALSE(firebase.empty());
  // The collection switch has to be the very first Firebase line, ahead of any event or property.
  EXPECT_EQ(firebase[0]["analytics_collection"], true);
  EXPECT_EQ(LinesWith(firebase, "subscribe", "TestTopic").size(), 1u);
  EXPECT_EQ(LinesWith(firebase, "remote_config_fetch", "Success").size(), 1u);
  auto start = LinesWith(firebase, "event", "song_start");
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["params"].dump(), R"({"item_name":"Ode to Joy","id":"0","unlock":"Free"})");
  EXPECT_EQ(LinesWith(firebase, "user_property", "song_start").size(), 1u);
  EXPECT_EQ(LinesWith(engine, "event", "song_start").size(), 1u);
  EXPECT_EQ(LinesWith(appsFlyer, "event", "af_open_session").size(), 1u);
  // Song events go to the engine and Firebase but not to attribution.
  EXPECT_TRUE(LinesWith(appsFlyer, "event", "song_start").empty());

  std::ifstream settingsFile(kShippedAssets + "/BuildGame/BuildSetting.json");
  Json settings = Json::parse(settingsFile);
  std::vector<std::string> secrets;
  // Empty keys are skipped because a search for an empty string succeeds in any text, and every
  // line would then count as a leak.
  for (const char* key : {"ironsrc_android_key", "ironsrc_ios_key", "appsflyer_dev_key"})
    if (!settings[key].get<std::string>().empty()) secrets.push_back(settings[key]);
  // With no key to look for, the loops below would pass without checking anything.
  ASSERT_FALSE(secrets.empty());
  std::vector<std::string> texts;
  for (const hb::LogEntry& entry : log.Entries()) texts.push_back(entry.text);
  for (const auto* lines : {&firebase, &engine, &appsFlyer})
    for (const Json& line : *lines) texts.push_back(line.dump());
  for (const std::string& text : texts)
    for (const std::string& secret : secrets) EXPECT_EQ(text.find(secret), std::string::npos) << text;
}

}  // namespace
